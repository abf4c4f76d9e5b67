#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Competitors/Watchlist.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PreferencesProblem.h"
#include "QuorvelModels/AppModel/ProblemTexts.h"
#include "QuorvelModels/AppModel/RefreshSideRead.h"
#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

namespace {

const std::string appsKey = "apps";

// The followed apps grouped by kind and display name, in the order of each product's lowest app id;
// a later app of one product and store takes the slot of an earlier one.
std::vector<Product> grouped(const std::vector<TrackedApp>& apps) {
    std::vector<Product> products;
    std::unordered_map<std::string, size_t> places;
    for (const TrackedApp& app : apps) {
        const std::string id = Product::idOf(app);
        auto [place, added] = places.try_emplace(id, products.size());
        if (added)
            products.push_back(Product{id, app.displayName(), app.isMine});
        Product& product = products[place->second];
        product.app(app.store) = app;
    }
    return products;
}

// A read whose failure becomes the "apps" problem `failed`.
template <typename Read>
auto attempt(Read read, std::optional<std::string>& failed) -> std::optional<decltype(read())> {
    return orElse(
        "refreshing the followed apps", [&] { return std::optional(read()); },
        [&failed](std::exception_ptr error) {
            failed = Strings::Notice::readFailed(Strings::Errors::plain(error));
            return std::optional<decltype(read())>();
        });
}

bool sameExperiments(const std::vector<AppModel::ProductExperiment>& a,
                     const std::vector<AppModel::ProductExperiment>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& one, const auto& other) {
        return one.product == other.product && one.progress == other.progress;
    });
}

}  // namespace

MainTask<void> AppModel::refresh() {
    if (!runtime_)
        co_return;
    auto self = shared_from_this();  // the model outlives every wait below
    refreshedOn_ = runtime_->today();
    refreshedAt_ = MainQueue::now();
    refreshBegan_ = runtime_->now();
    // The mark below takes every commit so far: this refresh reads those the timer held.
    commitsHeld_ = false;
    const bool leavesReport = std::exchange(nextRefreshLeavesReport_, false);
    reportBehind_ = leavesReport;
    if (!leavesReport)
        reportRefreshedAt_ = refreshBegan_;
    // Taken before the reads below, so that a change during them is read again at the next tick
    // and one before them is not.
    co_await markRead();
    noteIcons();
    co_await refreshSettings();
    if (!co_await refreshApps())
        co_return;
    co_await refreshPage();
    co_await refreshAfterPage(leavesReport);
}

MainTask<void> AppModel::refreshSettings() {
    // The work borrows: the model and its frame outlive it.
    const QuorvelDatabase* db = runtime_->db.get();

    // Daily time. Reading the installed schedule asks systemd, so it runs off the main thread.
    std::optional<LaunchAgent::Schedule> schedule;
    const int64_t schedulesApplied = schedulesApplied_;
    if (!DataPaths::isCopy(Linux::environment()))
        schedule = co_await offMain([] { return LaunchAgent::installedSchedule(); });
    if (schedulesApplied == schedulesApplied_)
        dailyTime = schedule ? std::optional(fmt::format("{:02}:{:02}", schedule->hour, schedule->minute))
                             : std::nullopt;
    noteDailyTimePassed();

    // The secret store and one setting: off the main thread like every other read.
    std::set<Store> accounts = co_await offMain([db] { return accountStores(*db); });
    if (storeAccounts.untracked() != accounts)
        storeAccounts = std::move(accounts);

    // A preferences file that does not read stands on every page: nothing is sent out meanwhile, and
    // no setting shown is what it holds.
    auto readingPreferences = offMain([] { return PreferencesProblem::read(); });
    std::optional<std::string> preferencesProblem = co_await readingPreferences;
    PreferencesProblem::show(*this, std::move(preferencesProblem));

    startOnMain(main_, checkAlone(shared_from_this(), systemCheckDue(lastBackgroundCheck, now())));
}

MainTask<bool> AppModel::refreshApps() {
    const QuorvelDatabase* db = runtime_->db.get();
    std::optional<std::string> failed;
    std::optional<std::vector<TrackedApp>> apps =
        co_await offMain([db, &failed] { return attempt([&] { return db->apps(); }, failed); });
    if (!apps) {
        ProblemTexts::set(problems, appsKey, *failed);
        co_return false;
    }
    ProblemTexts::clear(problems, appsKey);
    products = grouped(*apps);
    productsRead = true;

    unreleased = co_await offMain([db] {
        return orElse(
            "reading the unreleased apps", [db] { return StoreAppStore::unreleasedApps(*db); },
            [](std::exception_ptr) { return std::set<int64_t>(); });
    });

    const Day today = runtime_->today();
    ShownDay shown = co_await offMain([db, today] {
        return orElse(
            "reading the shown day", [&] { return ShownDay::read(*db, today); },
            [today](std::exception_ptr) {
                return ShownDay{today, today};
            });
    });
    if (shownDay.untracked() != shown)
        shownDay = std::move(shown);
    co_return true;
}

// The page's read, with the trackings, then the top tens and competitors read beside it (both or
// neither; a failure keeps the earlier ones). The page's read runs beside the trackings', and its
// data lands once their counts are set (countsBeforePage); only a start page the environment chooses
// is chosen after them. The top tens and competitors are set once the page has landed. At the start the top
// tens and competitors are read beside the page's load rather than after it, and set in the same step as the
// page's data when they are there by then: the page is first drawn with them, not changed again just after.
// Every way out goes through the side read's end, awaited off the main thread; a failure (a cancellation
// above all) is rethrown after it.
MainTask<void> AppModel::refreshPage() {
    const Day today = runtime_->today();
    const Day shownOn = shownDay.untracked() ? shownDay.untracked()->day : today;
    const auto shared = std::make_shared<RefreshSideRead>(runtime_->db, products.untracked(), shownOn, today);
    RefreshSideRead& beside = *shared;
    countsAhead_ = shared;

    const auto takeStanding = [this](const std::optional<RefreshSideRead::Standing>& standing) {
        if (!standing)
            return;
        if (topTens.untracked() != standing->topTens)
            topTens = standing->topTens;
        if (appCompetitors.untracked() != standing->competitors)
            appCompetitors = standing->competitors;
        if (owners.untracked() != standing->competitors.owners)
            owners = standing->competitors.owners;
    };

    std::exception_ptr pageFailed;
    try {
        if (!page.untracked()) {
            beside.pageOver();
            // A page the environment opens at the start is chosen over the figures (the ideas page
            // reads the tracked markets); the start page otherwise reads none of them, and its read
            // goes on beside theirs, which on a large file take a third of the start.
            if (Linux::environment().contains("QUORVEL_OPEN"))
                co_await takeCounts(shared);
            // The page chosen is read below, with the rest of the page's refresh.
            struct Opening {
                bool& opens;
                explicit Opening(bool& flag) : opens(flag) { opens = true; }
                ~Opening() { opens = false; }
            } opening(refreshOpensPage_);
            co_await openStartPage();
        }
        const std::vector<std::shared_ptr<ScreenModel>> screens = screens_->driven;
        for (const std::shared_ptr<ScreenModel>& screen : screens)
            co_await screen->refreshBeforePage(*this);
        co_await load();
        takeStanding(beside.standingIfRead());  // no wait between the page's data and this
    } catch (...) {
        pageFailed = std::current_exception();
        beside.cancel();
    }
    beginStartReads();
    beside.pageOver();
    co_await takeCounts(shared);
    std::optional<RefreshSideRead::Standing> standing;
    std::exception_ptr standingFailed;
    try {
        standing = co_await beside.ended();
    } catch (...) {
        standingFailed = std::current_exception();
    }
    if (pageFailed)
        std::rethrow_exception(pageFailed);
    if (standingFailed)
        std::rethrow_exception(standingFailed);
    takeStanding(standing);
}

MainTask<void> AppModel::takeCounts(std::shared_ptr<RefreshSideRead> beside) {
    std::optional<RefreshSideRead::Tracked> tracked = co_await beside->trackings();
    if (countsAhead_.lock() == beside)
        countsAhead_.reset();
    if (!tracked)
        co_return;  // taken already, or cancelled: the refresh ends with its error
    if (tracked->failed)
        ProblemTexts::set(problems, appsKey, *tracked->failed);
    else
        ProblemTexts::clear(problems, appsKey);
    phraseCounts = std::move(tracked->figures.productCounts);
    appPhraseCounts = std::move(tracked->figures.appCounts);
    trackedMarkets = std::move(tracked->figures.markets);
    takeHistory(tracked->rows);
}

MainTask<void> AppModel::countsBeforePage() {
    if (std::shared_ptr<RefreshSideRead> beside = countsAhead_.lock())
        co_await takeCounts(std::move(beside));
}

MainTask<void> AppModel::refreshAfterPage(bool leavesReport) {
    const std::vector<std::shared_ptr<ScreenModel>> screens = screens_->driven;
    for (const std::shared_ptr<ScreenModel>& screen : screens)
        if (!leavesReport || !screen->waitsOutOthersCommits())
            co_await screen->refreshAfterPage(*this);

    // The running experiments of the own products, one app after another; an app whose read fails
    // adds none. Read after the page: each reads its app's finals of fifty days, which no page waits for.
    const QuorvelDatabase* db = runtime_->db.get();
    const Day today = runtime_->today();
    const std::vector<Product> followed = products.untracked();
    std::vector<ProductExperiment> running = co_await offMain([db, &followed, today] {
        std::vector<ProductExperiment> found;
        for (const Product& product : followed) {
            if (!product.isMine)
                continue;
            for (const TrackedApp& app : product.apps()) {
                const std::vector<ExperimentProgress> progress = orElse(
                    "reading the experiments", [&] { return Watchlist::experiments(*db, app, today); },
                    [](std::exception_ptr) { return std::vector<ExperimentProgress>(); });
                for (const ExperimentProgress& one : progress)
                    found.push_back(ProductExperiment{product, one});
            }
        }
        return found;
    });
    // The list notifies on every assignment: an unchanged one is left alone.
    if (!sameExperiments(experiments.untracked(), running))
        experiments = std::move(running);
}

}  // namespace quorvel
