#include <optional>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/AppModel/AppModel+Loading.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/HeldReads.h"
#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

namespace {

// What a read of `screen` for `shown` and the app `appID`, begun now, is read over: the chart's days
// count only for a read that depends on them.
HeldReads::Over readOver(const AppModel& model, const ScreenModel& screen, Page shown, int64_t appID,
                         int64_t generation) {
    return HeldReads::Over{std::move(shown),
                           appID,
                           model.pageDay(),
                           screen.readsKeywordDays() ? model.keywordDays.untracked() : 0,
                           model.outsideFilesMoves.untracked(),
                           generation};
}

}  // namespace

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

MainTask<void> AppModel::load() {
    co_await loadPage(false);
}

MainTask<int64_t> AppModel::dataGeneration() {
    if (!runtime_)
        co_return 0;
    if (!heldReads_)
        heldReads_ = std::make_shared<HeldReads>(runtime_->db);
    auto asking = offMain([held = heldReads_] { return held->generation(); });
    co_return co_await asking;
}

// The page's screen model reads it: the to-do page and the proposer for no app, the others for the
// page's app, chosen first (which may change the store). A page no screen model owns reads nothing.
// What it read is held with what it was read over, and a showing finds it there again while nothing
// moved.
MainTask<void> AppModel::loadPage(bool showing) {
    if (!runtime_)
        co_return;
    const int64_t run = ++loadRun_;
    const std::optional<Page> shown = page.untracked();
    if (!shown)
        co_return;
    const std::shared_ptr<ScreenModel> own = ownerOf(*shown);
    if (!own)
        co_return;
    std::optional<TrackedApp> app;
    if (own->loadsForApp()) {
        app = appOfPage(*shown);
        if (!app)
            co_return;
    }
    // A model whose read is never shown again reads as it always did.
    if (!own->showsAgain(*shown, *shown)) {
        co_await own->load(*this, app);
        co_return;
    }
    if (!heldReads_)
        heldReads_ = std::make_shared<HeldReads>(runtime_->db);
    // Asked before the read, so that a commit during it moves the next ask.
    auto asking = offMain([held = heldReads_] { return held->generation(); });
    const int64_t generation = co_await asking;
    if (run != loadRun_)
        co_return;  // a newer load, or another app on screen, took over meanwhile
    HeldReads::Over over = readOver(*this, *own, *shown, app && app->id ? *app->id : 0, generation);
    const HeldReads::Over* held = heldReads_->heldBy(own.get());
    if (showing && held && held->showsAgainOver(over, runtime_->now(), *own))
        co_return;
    co_await own->load(*this, app);
    if (run != loadRun_)
        co_return;  // not applied: what it holds is what it held
    bool failed = false;
    for (const auto& [key, text] : problems.untracked())
        failed = failed || pageKeys().contains(key);
    if (failed) {
        heldReads_->forget(own.get());
        co_return;
    }
    over.turns = own->turns().value_or(Instant::max());
    heldReads_->hold(own.get(), std::move(over));
}

MainTask<void> AppModel::readAhead() {
    if (!runtime_ || !screens_)
        co_return;
    const std::optional<TrackedApp> app = appOnScreen();
    if (!app || !app->id)
        co_return;
    if (!heldReads_)
        heldReads_ = std::make_shared<HeldReads>(runtime_->db);
    // Asked before the reads, so that a commit during them moves the next ask.
    auto asking = offMain([held = heldReads_] { return held->generation(); });
    const int64_t generation = co_await asking;
    for (const std::shared_ptr<ScreenModel>& screen : screens_->driven) {
        // A page shown, or read already, is its own load's.
        const std::optional<Page>& shown = page.untracked();
        if ((shown && screen->shows(*shown)) || heldReads_->heldBy(screen.get()))
            continue;
        // What it is read over, taken before it; its page once the read says which.
        HeldReads::Over over = readOver(*this, *screen, Page{}, *app->id, generation);
        const std::optional<Page> read = co_await screen->readAhead(*this, *app, over.day);
        if (!read || heldReads_->heldBy(screen.get()))
            continue;
        over.page = *read;
        over.turns = screen->turns().value_or(Instant::max());
        heldReads_->hold(screen.get(), std::move(over));
    }
}

int64_t ShownLoad::run(const AppModel& model) {
    return model.loadRun();
}

MainTask<int64_t> ShownLoad::generation(AppModel& model) {
    return model.dataGeneration();
}

MainTask<void> ShownLoad::countsSet(AppModel& model) {
    return model.countsBeforePage();
}

Day ShownLoad::day(const AppModel& model) {
    return model.pageDay();
}

bool ShownLoad::stillShown(const AppModel& model, int64_t run, const TrackedApp& app) {
    return model.stillShown(run, app);
}

bool ShownLoad::loading(const AppModel& model) {
    return model.pageLoading();
}

void ShownLoad::afterLoads(AppModel& model, std::function<void()> then) {
    model.afterPageLoads(std::move(then));
}

}  // namespace quorvel
