#include <fmt/format.h>

#include <algorithm>
#include <latch>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Competitors/Watchlist.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Database/TrackingKeys.h"
#include "QuorvelCore/ReadModels/SwitcherFigures.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PreferencesProblem.h"
#include "QuorvelModels/AppModel/ProblemTexts.h"
#include "QuorvelModels/AppModel/ScreenModel.h"

namespace quorvel {

namespace {

const std::string appsKey = "apps";

std::string productID(const TrackedApp& app) {
    return std::string(app.isMine ? "mine" : "watched") + "|" + app.displayName();
}

// The followed apps grouped by kind and display name, in the order of each product's lowest app id;
// a later app of one product and store takes the slot of an earlier one.
std::vector<Product> grouped(const std::vector<TrackedApp>& apps) {
    std::vector<Product> products;
    std::unordered_map<std::string, size_t> places;
    for (const TrackedApp& app : apps) {
        const std::string id = productID(app);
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

// Counts a latch down once: when told, else when it goes, so that no waiter is left waiting.
class LatchRelease {
  public:
    explicit LatchRelease(std::latch& latch) : latch_(latch) {}
    LatchRelease(const LatchRelease&) = delete;
    LatchRelease& operator=(const LatchRelease&) = delete;
    ~LatchRelease() { release(); }
    void release() {
        if (!std::exchange(done_, true))
            latch_.count_down();
    }

  private:
    std::latch& latch_;
    bool done_ = false;
};

// What the refresh keeps of the trackings: a keyword counts once per market, so iPhone and iPad, or
// two countries, count apart.
struct TrackingFigures {
    std::map<std::string, int64_t> productCounts;
    std::map<int64_t, int64_t> appCounts;
    std::map<int64_t, std::map<std::string, Market>> markets;
};

TrackingFigures trackingFigures(const std::vector<Product>& products, const TrackingKeys& trackings) {
    TrackingFigures figures;
    // One pass over the trackings for every product: each row's key goes to the products its app is in.
    std::unordered_map<int64_t, std::vector<size_t>> productsOf;
    for (size_t index = 0; index < products.size(); ++index) {
        std::set<int64_t> ids;
        for (const TrackedApp& app : products[index].apps())
            if (app.id)
                ids.insert(*app.id);
        for (const int64_t id : ids)
            productsOf[id].push_back(index);
    }
    // A keyword is its market's key and its text: the markets' keys numbered once, the texts viewed
    // in the rows.
    std::vector<size_t> marketKeys;
    std::unordered_map<std::string, size_t> numbered;
    for (const Market& market : trackings.markets)
        marketKeys.push_back(numbered.try_emplace(market.key(), numbered.size()).first->second);
    using Key = std::pair<size_t, std::string_view>;
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept {
            return std::hash<std::string_view>()(key.second) * 31 + key.first;
        }
    };
    std::vector<std::unordered_set<Key, KeyHash>> keys(products.size());
    for (const TrackingKeys::Row& row : trackings.rows) {
        auto found = productsOf.find(row.appID);
        if (found == productsOf.end())
            continue;
        const Key key{marketKeys[row.market], row.text};
        for (const size_t index : found->second)
            keys[index].insert(key);
    }
    for (size_t index = 0; index < products.size(); ++index)
        figures.productCounts[products[index].id] = static_cast<int64_t>(keys[index].size());
    for (const TrackingKeys::Row& row : trackings.rows) {
        ++figures.appCounts[row.appID];
        const Market& market = trackings.markets[row.market];
        figures.markets[row.appID].try_emplace(market.country, market);
    }
    return figures;
}

// The (app id, phrase id) pairs of the trackings, as the top tens count them.
std::set<std::pair<int64_t, int64_t>> trackedPairs(const TrackingKeys& trackings) {
    std::set<std::pair<int64_t, int64_t>> pairs;
    for (const TrackingKeys::Row& row : trackings.rows)
        pairs.emplace_hint(pairs.end(), row.appID, row.phraseID);
    return pairs;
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
    // Taken before the reads below, so that a change during them is read again at the next tick
    // and one before them is not.
    co_await markRead();
    // The work borrows: the model and its frame outlive it.
    const QuorvelDatabase* db = runtime_->db.get();
    noteIcons();

    // Daily time. Reading the installed schedule asks systemd, so it runs off the main thread.
    std::optional<LaunchAgent::Schedule> schedule;
    const int64_t schedulesApplied = schedulesApplied_;
    if (!DataPaths::isCopy(Linux::environment()))
        schedule = co_await offMain([] { return LaunchAgent::installedSchedule(); });
    if (schedulesApplied == schedulesApplied_)
        dailyTime = schedule ? std::optional(fmt::format("{:02}:{:02}", schedule->hour, schedule->minute))
                             : std::nullopt;

    // The secret store and one setting: off the main thread like every other read.
    std::set<Store> accounts = co_await offMain([db] { return accountStores(*db); });
    if (storeAccounts.untracked() != accounts)
        storeAccounts = std::move(accounts);

    // A preferences file that does not read stands on every page: nothing is sent out meanwhile, and
    // no setting shown is what it holds.
    auto readingPreferences = offMain([] { return PreferencesProblem::read(); });
    std::optional<std::string> preferencesProblem = co_await readingPreferences;
    PreferencesProblem::show(*this, std::move(preferencesProblem));

    startOnMain(main_, checkAlone(self, systemCheckDue(lastBackgroundCheck, now())));

    std::optional<std::string> failed;
    std::optional<std::vector<TrackedApp>> apps =
        co_await offMain([db, &failed] { return attempt([&] { return db->apps(); }, failed); });
    if (!apps) {
        ProblemTexts::set(problems, appsKey, *failed);
        co_return;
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

    // The trackings with their figures, then the top tens and competitors over them (both or neither;
    // a failure keeps the earlier ones), in one read beside the page's: no page's read uses them,
    // only what the views show beside it, so the page waits for none of them. The figures are set
    // once the page has landed; only a start page still to be chosen waits for them.
    struct Tracked {
        std::optional<TrackingKeys> rows;
        TrackingFigures figures;
        bool over = false;  // false while unread, or when the read was cancelled
    };
    struct Standing {
        std::map<int64_t, int64_t> topTens;
        AppCompetitors competitors;
    };
    const std::vector<Product> followedNow = products.untracked();
    const Day shownOn = shownDay.untracked() ? shownDay.untracked()->day : today;
    Tracked tracked;
    std::latch trackingsRead{1};
    // The top tens and competitors are read once the page's load is over: nothing shows them before,
    // and beside it they would take the cores its reads need.
    std::latch pageOver{1};
    std::optional<Standing> standing;
    // Declared after what it reads and writes, so that a refresh ended early joins it first.
    TaskGroup standingRead;
    // Declared after the read, so that a refresh ended early lets it go on before joining it.
    LatchRelease pageLoaded{pageOver};
    standingRead.spawn(
        [db, &failed, &followedNow, &tracked, &trackingsRead, &pageOver, shownOn, today, &standing] {
            {
                const LatchRelease counted{trackingsRead};
                tracked.rows = attempt([&] { return db->trackingKeys(); }, failed);
                // Unread trackings count none.
                tracked.figures = trackingFigures(followedNow, tracked.rows ? *tracked.rows : TrackingKeys{});
                tracked.over = true;
            }
            pageOver.wait();
            const std::set<std::pair<int64_t, int64_t>> pairs =
                tracked.rows ? trackedPairs(*tracked.rows) : std::set<std::pair<int64_t, int64_t>>();
            standing = orElse(
                "reading the top tens and competitors",
                [&] {
                    std::map<int64_t, int64_t> counts = SwitcherFigures::topTen(*db, shownOn, pairs);
                    return std::optional(Standing{std::move(counts), AppCompetitors::read(*db, today)});
                },
                [](std::exception_ptr) { return std::optional<Standing>(); });
        });
    // The figures, once read; a cancelled read sets none (the refresh ends with its error).
    bool trackingsApplied = false;
    const auto applyTrackings = [this, &tracked, &failed, &trackingsApplied] {
        if (std::exchange(trackingsApplied, true) || !tracked.over)
            return;
        if (tracked.rows)
            ProblemTexts::clear(problems, appsKey);
        else
            ProblemTexts::set(problems, appsKey, *failed);
        phraseCounts = std::move(tracked.figures.productCounts);
        appPhraseCounts = std::move(tracked.figures.appCounts);
        trackedMarkets = std::move(tracked.figures.markets);
        takeHistory(tracked.rows ? static_cast<int64_t>(tracked.rows->rows.size()) : 0);
    };
    const auto waitForTrackings = [&trackingsRead] { trackingsRead.wait(); };

    if (!page.untracked()) {
        // The start page is chosen over the figures (the ideas page opened at the start reads the
        // tracked markets).
        co_await offMain(waitForTrackings);
        applyTrackings();
        co_await openStartPage();
    }

    const std::vector<std::shared_ptr<ScreenModel>> screens = screens_->driven;
    // A failure of the page's load (a cancellation above all) is rethrown once the read beside it
    // has ended, so that the main thread never waits for that read.
    std::exception_ptr pageFailed;
    try {
        for (const std::shared_ptr<ScreenModel>& screen : screens)
            co_await screen->refreshBeforePage(*this);
        co_await load();
    } catch (...) {
        pageFailed = std::current_exception();
        standingRead.cancelAll();
    }
    pageLoaded.release();
    co_await offMain(waitForTrackings);
    applyTrackings();
    const std::exception_ptr standingFailed = co_await offMain([&standingRead] {
        try {
            standingRead.wait();
            return std::exception_ptr();
        } catch (...) {
            return std::current_exception();
        }
    });
    if (pageFailed)
        std::rethrow_exception(pageFailed);
    if (standingFailed)
        std::rethrow_exception(standingFailed);
    if (standing) {
        if (topTens.untracked() != standing->topTens)
            topTens = standing->topTens;
        if (appCompetitors.untracked() != standing->competitors)
            appCompetitors = standing->competitors;
        if (owners.untracked() != standing->competitors.owners)
            owners = standing->competitors.owners;
    }
    // Let go before the reads below, which read their own.
    tracked.rows.reset();

    for (const std::shared_ptr<ScreenModel>& screen : screens)
        co_await screen->refreshAfterPage(*this);

    // The running experiments of the own products, one app after another; an app whose read fails
    // adds none. Read after the page: each reads its app's finals of fifty days, which no page waits for.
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
