/*
 * Picks the stores offered as segments and names each one, both from the list of stores passed in,
 * so a title can depend on its neighbours.
 */
#include "QuorvelModels/Chrome/StoreSegments.h"

#include <algorithm>

namespace quorvel::StoreSegments {

namespace {

bool holds(const std::vector<Store>& stores, Store store) {
    return std::find(stores.begin(), stores.end(), store) != stores.end();
}

}  // namespace

std::vector<Store> segments(const std::vector<Store>& stores) {
    std::vector<Store> offered;
    // Looping over allStores rather than the argument fixes the order, and a store listed twice in
    // the argument adds no second segment.
    for (Store store : allStores)
        if (store == Store::appStore || store == Store::googlePlay || holds(stores, store))
            offered.push_back(store);
    return offered;
}

std::string title(Store store, const std::vector<Store>& among) {
    switch (store) {
        case Store::appStore:
            return holds(among, Store::iPad) || holds(among, Store::mac) ? "iPhone" : "App Store";
        case Store::iPad:
            return "iPad";
        case Store::mac:
            return "Mac";
        case Store::googlePlay:
            return "Google Play";
    }
    return {};
}

}  // namespace quorvel::StoreSegments
