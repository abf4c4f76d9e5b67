/*
 * Builds a product's id and reaches its four store slots, either as a list of those filled or by
 * store. The list's fixed order also sets the order of stores().
 */
#include "QuorvelModels/AppModel/Product.h"

#include <utility>

#include "QuorvelCore/Base/HashCombine.h"

namespace quorvel {

std::string Product::idOf(const TrackedApp& app) {
    // An own app displayed as Notes gives "mine|Notes" and a watched one "watched|Notes", so the
    // two stay separate products.
    return std::string(app.isMine ? "mine" : "watched") + "|" + app.displayName();
}

std::vector<TrackedApp> Product::apps() const {
    std::vector<TrackedApp> apps;
    for (const auto* app : {&ios, &ipad, &mac, &android})
        if (*app)
            apps.push_back(**app);
    return apps;
}

std::vector<Store> Product::stores() const {
    std::vector<Store> stores;
    for (const TrackedApp& app : apps())
        stores.push_back(app.store);
    return stores;
}

const std::optional<TrackedApp>& Product::app(Store store) const {
    switch (store) {
        case Store::appStore:
            return ios;
        case Store::iPad:
            return ipad;
        case Store::mac:
            return mac;
        case Store::googlePlay:
            // Leaves the switch for the return below it, which gives the function a result on
            // every path.
            break;
    }
    return android;
}

std::optional<TrackedApp>& Product::app(Store store) {
    // Reuses the const overload's choice of slot; the cast is allowed because this object is
    // itself not const.
    return const_cast<std::optional<TrackedApp>&>(std::as_const(*this).app(store));
}

}  // namespace quorvel

// Mixes in the same fields that operator== compares, empty slots included, so equal products hash
// alike.
size_t std::hash<quorvel::Product>::operator()(const quorvel::Product& product) const noexcept {
    size_t seed = quorvel::hashFields(product.id, product.name, product.isMine);
    for (const auto* app : {&product.ios, &product.ipad, &product.mac, &product.android})
        quorvel::hashCombine(seed, *app);
    return seed;
}
