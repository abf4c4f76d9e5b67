#include <optional>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

std::optional<TrackedApp> AppModel::appOfPage(const Page& shown) {
    if (const std::optional<int64_t> appID = shown.dayPageApp()) {
        const std::optional<Product> product = currentProduct();
        if (!product)
            return std::nullopt;
        for (const TrackedApp& app : product->apps())
            if (app.id == appID)
                return app;
        return std::nullopt;
    }

    const std::optional<Product> product = currentProduct();
    if (!product)
        return std::nullopt;
    const bool reviews = shown == Page::reviews();
    if (std::holds_alternative<Page::Today>(shown.value) ||
        std::holds_alternative<Page::KeywordTable>(shown.value) || reviews || shown == Page::launchPlan())
        lastProductID = product->id;
    if (!product->app(store.untracked())) {
        std::optional<Store> other;
        if (reviews)
            other = product->ios ? Store::appStore : Store::googlePlay;
        // A store the product has no app on would start the same load again, without end: only a
        // store of its own apps is ever chosen.
        if (!other || !product->app(*other)) {
            const std::vector<Store> stores = product->stores();
            other = stores.empty() ? std::nullopt : std::optional<Store>(stores.front());
        }
        if (!other)
            return std::nullopt;
        store = *other;
    }
    return product->app(store.untracked());
}

bool AppModel::stillShown(int64_t run, const TrackedApp& app) const {
    if (run != loadRun_ || !app.id)
        return false;
    const std::optional<TrackedApp> shown = appOnScreen();
    return shown && shown->id && *shown->id == *app.id;
}

Day AppModel::pageDay() const {
    return shownDay.untracked() ? shownDay.untracked()->day : Day::of(now(), runtime_->calendar);
}

// The page's screen model reads it: the to-do page and the proposer for no app, the others for the
// page's app, chosen first (which may change the store). A page no screen model owns reads nothing.
MainTask<void> AppModel::load() {
    if (!runtime_)
        co_return;
    ++loadRun_;
    const std::optional<Page> shown = page.untracked();
    if (!shown)
        co_return;
    const std::shared_ptr<ScreenModel> own = ownerOf(*shown);
    if (!own)
        co_return;
    if (!own->loadsForApp()) {
        co_await own->load(*this, std::nullopt);
        co_return;
    }
    const std::optional<TrackedApp> found = appOfPage(*shown);
    if (found)
        co_await own->load(*this, *found);
}

}  // namespace quorvel
