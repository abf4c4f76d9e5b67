#include <string_view>
#include <type_traits>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/NameWatchDetail.h"
#include "QuorvelCore/ReadModels/LaunchPlan.h"
#include "QuorvelCore/ReadModels/Overview.h"
#include "QuorvelCore/ReadModels/ReadModels+Keyword.h"
#include "QuorvelCore/ReadModels/ReadModels+Market.h"
#include "QuorvelCore/ReadModels/ReadModels+Today.h"
#include "QuorvelCore/ReadModels/TodayPage.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/ProblemTexts.h"
#include "QuorvelModels/AppModel/ScreenModel.h"
#include "QuorvelModels/Shared/OffMainRead.h"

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

template <typename T, typename Assign>
void AppModel::apply(const std::string& key, int64_t run, const TrackedApp& app,
                     std::variant<T, std::exception_ptr>& reading, Assign assign) {
    if (!stillShown(run, app))
        return;
    if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&reading)) {
        const std::string text = Strings::Notice::readFailed(Strings::Errors::plain(*error));
        ProblemTexts::set(problems, key, text);
        return;
    }
    assign(std::get<T>(std::move(reading)));
    ProblemTexts::clear(problems, key);
}

MainTask<void> AppModel::load() {
    if (!runtime_)
        co_return;
    const Day day = shownDay.untracked() ? shownDay.untracked()->day : Day::of(now(), runtime_->calendar);
    const int64_t run = ++loadRun_;
    const std::optional<Page> shown = page.untracked();
    if (!shown)
        co_return;
    // A screen's own model reads its own data and keeps its own failures.
    const std::shared_ptr<ScreenModel> own = ownerOf(*shown);
    if (own && !own->loadsForApp()) {
        co_await own->load(*this, std::nullopt);
        co_return;
    }
    const bool readsNothing = shown == Page::ideas() || shown == Page::proposer() || shown == Page::apps() ||
                              shown == Page::settings() || shown == Page::niche() ||
                              std::holds_alternative<Page::Experiment>(shown->value);
    if (readsNothing)
        co_return;
    const std::optional<TrackedApp> found = appOfPage(*shown);
    if (!found)
        co_return;
    const TrackedApp app = *found;
    if (own) {
        co_await own->load(*this, app);
        co_return;
    }
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const Calendar calendar = runtime_->calendar;

    const bool todayPage = std::holds_alternative<Page::Today>(shown->value);
    if (todayPage || std::holds_alternative<Page::KeywordTable>(shown->value)) {
        auto reading = readOffMain("the today page", [db, app, day, calendar, todayPage] {
            // The keyword table reads the today model and the overview alone.
            return ReadModels::TodayPage::read(db, app, day, calendar, now(), todayPage);
        });
        Reading<ReadModels::TodayPage> read = co_await reading;
        apply(todayPage ? "today" : "keywordTable", run, app, read,
              [this, todayPage](ReadModels::TodayPage got) {
                  pageReads().todayRead = std::move(got.today);
                  pageReads().overviewRead = std::move(got.overview);
                  if (todayPage) {
                      pageReads().chartsRead = std::move(got.card);
                      pageReads().trendsRead = std::move(got.trends);
                  }
              });
        co_return;
    }

    // The name watch page: the webhook host goes into it, read here before the page's read.
    if (const auto* watch = std::get_if<Page::NameWatch>(&shown->value)) {
        const std::optional<std::string> outside = webhookHost();
        auto reading = readOffMain(
            "the name watch page",
            [db, app, storeID = watch->storeID, day, outside]() -> std::optional<NameWatchPage> {
                const std::optional<NameWatchDetail> detail = NameWatch::detail(*db, app, storeID, day);
                if (!detail)
                    return std::nullopt;
                return NameWatchPage::make(*detail, outside);
            });
        Reading<std::optional<NameWatchPage>> read = co_await reading;
        apply("nameWatch", run, app, read,
              [this](std::optional<NameWatchPage> got) { pageReads().nameWatchRead = std::move(got); });
        co_return;
    }

    if (const auto* keywordPage = std::get_if<Page::Keyword>(&shown->value)) {
        auto reading = readOffMain("the keyword page", [db, app, phraseID = keywordPage->phraseID,
                                                        days = keywordDays.untracked(), day, calendar] {
            return ReadModels::keyword(*db, app, phraseID, days, day, calendar);
        });
        Reading<KeywordDetailModel> read = co_await reading;
        apply("keyword", run, app, read,
              [this](KeywordDetailModel got) { pageReads().keywordRead = std::move(got); });
        co_return;
    }

    if (const auto* marketPage = std::get_if<Page::Market>(&shown->value)) {
        auto reading = readOffMain("the market page", [db, app, country = marketPage->country, day] {
            return ReadModels::market(*db, app, country, day);
        });
        Reading<MarketModel> read = co_await reading;
        apply("market", run, app, read, [this](MarketModel got) { pageReads().marketRead = std::move(got); });
        co_return;
    }

    if (shown == Page::storeHistory()) {
        auto reading =
            readOffMain("the store history page", [db, app] { return StoreHistory::model(*db, app); });
        Reading<StoreHistoryModel> read = co_await reading;
        apply("storeHistory", run, app, read,
              [this](StoreHistoryModel got) { pageReads().storeHistoryRead = std::move(got); });
        co_return;
    }

    if (shown == Page::competitors()) {
        auto reading = readOffMain("the competitors page",
                                   [db, app, day] { return CompetitorFinder::measured(*db, app, day); });
        Reading<MeasuredCompetitors> read = co_await reading;
        apply("competitors", run, app, read, [this](MeasuredCompetitors got) {
            // The read notifies on every assignment: an unchanged one is left alone.
            if (pageReads().competitorsRead.untracked() != got)
                pageReads().competitorsRead = std::move(got);
        });
        co_return;
    }

    if (shown == Page::launchPlan()) {
        auto reading =
            readOffMain("the launch plan", [db, app, day] { return LaunchPlan::model(*db, app, day); });
        Reading<LaunchPlanModel> read = co_await reading;
        applyLaunchPlan(run, read);
        co_return;
    }
}

}  // namespace quorvel
