#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel.h"

// The work handed to offMain is kept in a named awaiter: g++ 12 destroys a lambda temporary with
// non-trivial captures twice when it stands inside the co_await expression itself.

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

void AppModel::readFailed(const std::string& key, int64_t run, const TrackedApp& app,
                          const std::exception& error) {
    if (!stillShown(run, app))
        return;
    const std::string text = Strings::Notice::readFailed(Strings::Errors::plain(error));
    problems.mutate([&](std::map<std::string, std::string>& all) { all[key] = text; });
}

MainTask<void> AppModel::load() {
    if (!runtime_)
        co_return;
    const Day day = shownDay.untracked() ? shownDay.untracked()->day : Day::of(now(), runtime_->calendar);
    const int64_t run = ++loadRun_;
    const std::optional<Page> shown = page.untracked();
    if (!shown)
        co_return;
    const bool today = std::holds_alternative<Page::Today>(shown->value);
    const bool storeHistoryPage = shown == Page::storeHistory();
    const bool competitorsPage = shown == Page::competitors();
    const bool readsNothing = shown == Page::ideas() || shown == Page::proposer() || shown == Page::apps() ||
                              shown == Page::settings() || shown == Page::niche() ||
                              shown == Page::nextSteps() ||
                              std::holds_alternative<Page::Experiment>(shown->value);
    if (readsNothing)
        co_return;
    const std::optional<TrackedApp> found = appOfPage(*shown);
    if (!found)
        co_return;
    const TrackedApp app = *found;
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;

    if (today) {
        // The card is a garnish of the today page: a card that cannot be read is simply left out.
        std::optional<CategoryChartsCard> card;
        try {
            auto reading = offMain([db, app, day] { return CategoryCharts::card(*db, app, day); });
            card = co_await reading;
        } catch (const CancellationError&) {
            throw;
        } catch (...) {
            logUnexpected("the category charts card");
            card.reset();
        }
        if (!stillShown(run, app))
            co_return;
        chartsRead = std::move(card);
        problems.mutate([](std::map<std::string, std::string>& all) { all.erase("today"); });
        co_return;
    }

    // The name watch page: its read and the webhook host that goes into it (AppModel+NameWatch.cpp).
    if (const auto* watch = std::get_if<Page::NameWatch>(&shown->value)) {
        co_await loadNameWatch(run, app, day, watch->storeID);
        co_return;
    }

    if (storeHistoryPage) {
        std::optional<StoreHistoryModel> read;
        try {
            auto reading = offMain([db, app] { return StoreHistory::model(*db, app); });
            read = co_await reading;
        } catch (const CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            logUnexpected("the store history page");
            readFailed("storeHistory", run, app, error);
            co_return;
        }
        if (!stillShown(run, app))
            co_return;
        storeHistoryRead = std::move(read);
        problems.mutate([](std::map<std::string, std::string>& all) { all.erase("storeHistory"); });
        co_return;
    }

    if (competitorsPage) {
        std::optional<MeasuredCompetitors> read;
        try {
            auto reading = offMain([db, app, day] { return CompetitorFinder::measured(*db, app, day); });
            read = co_await reading;
        } catch (const CancellationError&) {
            throw;
        } catch (const std::exception& error) {
            logUnexpected("the competitors page");
            readFailed("competitors", run, app, error);
            co_return;
        }
        if (!stillShown(run, app))
            co_return;
        competitorsRead = std::move(read);
        problems.mutate([](std::map<std::string, std::string>& all) { all.erase("competitors"); });
        co_return;
    }
}

}  // namespace quorvel
