/*
 * Works out which product and app the screen is about from the open page, the product list, the
 * last chosen product and the store. currentProduct() answers for the page alone, shownProduct()
 * adds fallbacks to it, and the app, its ids and the empty state derive from that. Nothing is
 * kept: each call works the answer out again from the model's fields.
 */
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/AppModel.h"

#include "QuorvelCore/Base/ObservationOwner.h"

namespace quorvel {

namespace {

// The pointer leads into the list given, so it holds only while that list is unchanged; the
// callers here copy the product before returning it.
const Product* productWithID(const std::vector<Product>& products, const std::optional<std::string>& id) {
    if (!id)
        return nullptr;
    for (const Product& product : products)
        if (product.id == *id)
            return &product;
    return nullptr;
}

const Product* firstOwn(const std::vector<Product>& products) {
    for (const Product& product : products)
        if (product.isMine)
            return &product;
    return nullptr;
}

// The pages that carry no product and show the chosen one.
bool isProductPage(const Page& page) {
    if (std::holds_alternative<Page::KeywordTable>(page.value))
        return true;
    const std::optional<Page::Screen> screen = page.screen();
    if (!screen)
        return false;
    // There is no default case, so a compiler that warns of unhandled enumerators can point out a
    // new screen here.
    switch (*screen) {
        case Page::Screen::ideas:
        case Page::Screen::nextSteps:
        case Page::Screen::proposer:
        case Page::Screen::storeHistory:
        case Page::Screen::competitors:
        case Page::Screen::reviews:
        case Page::Screen::launchPlan:
            return true;
        case Page::Screen::apps:
        case Page::Screen::settings:
        case Page::Screen::niche:
            return false;
    }
    return false;
}

}  // namespace

// None on a page that concerns no product, such as the settings, and on a today page whose product
// has left the list.
std::optional<Product> AppModel::currentProduct() const {
    const std::optional<Page>& shown = page.get();
    if (!shown)
        return std::nullopt;
    const std::vector<Product>& all = products.get();
    const Product* found = nullptr;
    if (const auto* today = std::get_if<Page::Today>(&shown->value)) {
        found = productWithID(all, today->productID);
    } else if (std::optional<int64_t> appID = shown->dayPageApp()) {
        for (const Product& product : all) {
            // An app without an id never matches, since the page's id is known to be there.
            for (const auto* app : {&product.ios, &product.ipad, &product.mac, &product.android})
                if (*app && (*app)->id == appID) {
                    found = &product;
                    // Leaves only the loop over the four apps; the check after it ends the one
                    // over the products.
                    break;
                }
            if (found)
                break;
        }
    } else if (isProductPage(*shown)) {
        found = productWithID(all, lastProductID.get());
        if (!found)
            found = firstOwn(all);
    }
    if (!found)
        return std::nullopt;
    return *found;
}

// Falls back from the page's product to the last chosen, then the first own, then the first of the
// list, so it is none only when there are no products.
std::optional<Product> AppModel::shownProduct() const {
    // What every page shows starts here: a read from another thread is a fault of ours.
    ObservationOwner::checkThisThread(registrar);
    if (std::optional<Product> current = currentProduct())
        return current;
    const std::vector<Product>& all = products.get();
    const Product* found = productWithID(all, lastProductID.get());
    if (!found)
        found = firstOwn(all);
    if (!found && !all.empty())
        found = &all.front();
    if (!found)
        return std::nullopt;
    return *found;
}

// None also when the product has no app in the chosen store.
std::optional<TrackedApp> AppModel::appOnScreen() const {
    std::optional<Product> product = shownProduct();
    if (!product)
        return std::nullopt;
    return product->app(store.get());
}

// None means no product; an empty set means a product whose apps have no ids.
std::optional<std::set<int64_t>> AppModel::shownProductApps() const {
    std::optional<Product> product = shownProduct();
    if (!product)
        return std::nullopt;
    std::set<int64_t> ids;
    for (const TrackedApp& app : product->apps())
        if (app.id)
            ids.insert(*app.id);
    return ids;
}

bool AppModel::showsNoApp() const {
    const std::optional<Page>& shown = page.get();
    // Before a page is chosen, an empty list counts only once the products have been read; until
    // then it may just not be loaded.
    if (!shown)
        return productsRead.get() && products.get().empty();
    return shown->showsApp() && !appOnScreen();
}

std::optional<Product> shownProductOf(const AppModel& model) {
    return model.shownProduct();
}

std::optional<Product> currentProductOf(const AppModel& model) {
    return model.currentProduct();
}

void chooseProductOf(AppModel& model, std::optional<std::string> id) {
    model.lastProductID = std::move(id);
}

}  // namespace quorvel
