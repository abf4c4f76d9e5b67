// Competitor discovery: the user's keywords searched in each of their stores, the answers tallied,
// the user's app searched by its own name, the automatic picks, and the rows each store shows.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <utility>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Onboarding/OnboardingKeywords.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Icons/IconCache.h"
#include "QuorvelModels/AppModel/AppModel+Icons.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Onboarding/OwnAppsAndTrackings.h"

namespace quorvel {

namespace {

// Rows of a folded and of an unfolded store.
constexpr size_t foldedRows = 3;
// Also bounds moreFound, so the number offered does not exceed what unfolding can show.
constexpr size_t unfoldedRows = 10;
// App Store apps named by a lookup at the end of a discovery.
constexpr int64_t namedAtEnd = 10;

// Runs `work` on the main queue and waits on the calling thread for its answer: each discovery answer
// must reach the model before its store's next search is decided. False when the calling task is
// cancelled first.
bool answerOnMain(MainQueue& queue, std::function<bool()> work) {
    // Shared between the waiting thread and the posted work. A cancelled waiter leaves early while
    // the work may still run and write its answer, so neither side can own this alone.
    struct Hop {
        std::mutex mutex;
        std::condition_variable_any answered;
        std::optional<bool> answer;
    };
    auto hop = std::make_shared<Hop>();
    // The caller must not be on the main queue itself: it would block the very queue that has to
    // run this work.
    queue.post([hop, work = std::move(work)] {
        const bool answer = work();
        {
            std::lock_guard lock(hop->mutex);
            hop->answer = answer;
        }
        hop->answered.notify_all();
    });
    std::unique_lock lock(hop->mutex);
    // The wait ends on an answer or on a stop request. The predicate also covers an answer that
    // was stored before the wait began, whose notification would otherwise be missed.
    hop->answered.wait(lock, Task::stopToken(), [&] { return hop->answer.has_value(); });
    return hop->answer.value_or(false);
}

MainTask<void> runDiscovery(std::weak_ptr<OnboardingModel> weak, std::vector<CompetitorSearch> pending,
                            std::shared_ptr<const SearchService> search, int64_t run) {
    // The queue is looked up here, before the work moves to another thread where the current queue
    // would be a different question.
    MainQueue* queue = MainQueue::current();
    const auto answered = [weak, run, queue](const CompetitorSearch& one, const SearchResult& result) {
        // The Boolean from take travels back to the search thread as the answer to whether to go
        // on. A model that is gone and a run that is out of date both give false.
        const auto take = [weak, one, result, run] {
            const std::shared_ptr<OnboardingModel> model = weak.lock();
            return model && model->take(result, one, run);
        };
        if (weak.expired())
            return false;
        // Off a serving queue the searches ran on the calling thread itself.
        return queue ? answerOnMain(*queue, take) : take();
    };
    co_await offMain([&] {
        Fetcher::interactive.withValue(true, [&] { OnboardingSetup::discover(pending, *search, answered); });
    });
    // The model is locked only after the searches, so a long discovery does not keep it alive.
    // After a cancelled run, discoveryEnded still gets called and sorts itself out by the run
    // number.
    if (const std::shared_ptr<OnboardingModel> model = weak.lock())
        co_await model->discoveryEnded(run);
}

MainTask<void> checkName(std::weak_ptr<OnboardingModel> weak, std::shared_ptr<const SearchService> search,
                         std::string name, Market market, std::set<std::string> ids, int64_t run) {
    const SearchResult result = co_await offMain(
        [&] { return Fetcher::interactive.withValue(true, [&] { return search->search(name, market); }); });
    const std::shared_ptr<OnboardingModel> model = weak.lock();
    if (!model || model->discoveryRun != run)
        co_return;
    // Without a place nothing is stored, so checkNames asks again for this store in the next
    // discovery.
    const std::optional<YourPlace> place = OnboardingSetup::place(ids, result);
    if (!place)
        co_return;
    std::map<Store, OnboardingModel::NameCheck> checks = model->nameChecks.untracked();
    // An existing check for the store wins; a second answer does not overwrite it.
    checks.try_emplace(market.store, OnboardingModel::NameCheck{name, *place});
    model->nameChecks = std::move(checks);
}

// Downloads the icons off the main thread, then has the page reload them.
MainTask<void> downloadIcons(std::weak_ptr<AppModel> owner, IconCache cache, std::shared_ptr<Fetcher> fetcher,
                             std::vector<IconWanted> wanted, int64_t limit) {
    auto fetching = offMain([&] {
        // The error handler is empty, so a failed download does not keep the page from reloading
        // the icons that are there.
        orElse(
            "fetching the found apps' icons", [&] { cache.fetchMissing(wanted, *fetcher, limit); },
            [](std::exception_ptr) {});
    });
    co_await fetching;
    if (const std::shared_ptr<AppModel> model = owner.lock())
        noteIconsOf(*model);
}

}  // namespace

// Ticked keywords go with the chosen countries. With none ticked, the phrases already tracked
// stand in, together with the countries they are tracked in.
OnboardingModel::DiscoveryPlan OnboardingModel::discoveryPlan() const {
    std::vector<std::string> keywords = tickedKeywords();
    if (!keywords.empty())
        return {keywords, countries.get()};

    std::set<std::string> keys;
    std::set<std::string> tracked;
    for (const TrackingRow& row : ownTrackings_) {
        // Phrases are compared by key and the first spelling met is kept, while the country is
        // noted for every row. One phrase tracked in us and de gives one keyword and two
        // countries.
        if (keys.insert(OnboardingKeywords::key(row.phrase.text)).second)
            keywords.push_back(row.phrase.text);
        tracked.insert(row.phrase.market.country);
    }
    // The cut falls after all rows are read, so the country of a keyword that is cut off still
    // counts.
    if (static_cast<int64_t>(keywords.size()) > OnboardingKeywords::cap)
        keywords.resize(static_cast<size_t>(OnboardingKeywords::cap));
    if (tracked.empty())
        return {keywords, countries.get()};
    return {keywords, OnboardingCountries::sorted(tracked)};
}

MainTask<void> OnboardingModel::startDiscovery() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    if (discovery)
        discovery->cancel();
    // A commit or a newer discovery started during the read moves the run on: this one is of no use.
    const int64_t before = discoveryRun;
    // Without a runtime the facts stay empty, and the stores, apps and trackings below are emptied
    // with them.
    OwnAppsAndTrackings facts;
    if (const std::optional<Runtime> shared = this->runtime()) {
        auto reading = offMain(
            [db = shared->db] { return OwnAppsAndTrackings::read(*db, "reading the tracked keywords"); });
        facts = co_await reading;
    }
    if (discoveryRun != before)
        co_return;
    const std::vector<TrackedApp>& apps = facts.apps;
    stores = ownStores(apps);
    ownApps = apps;
    // Must be set before discoveryPlan is called, which falls back on these trackings when no
    // keyword is ticked.
    ownTrackings_ = std::move(facts.trackings);
    const DiscoveryPlan plan = discoveryPlan();
    const std::vector<std::string> searched = CompetitorFinder::searchedCountries(plan.countries);
    const std::vector<CompetitorSearch> searches =
        CompetitorFinder::searches(plan.keywords, searched, stores.untracked());

    // The tally is built anew, and pages kept from earlier discoveries are added to it without
    // asking again. If 4 of 6 searches are in discovered, the progress starts at 4 of 6 and 2 are
    // left pending.
    CompetitorFinder tally(plan.keywords, apps);
    std::vector<CompetitorSearch> pending;
    int64_t cached = 0;
    for (const CompetitorSearch& search : searches) {
        if (auto page = discovered.find(search); page != discovered.end()) {
            tally.add(page->second, search);
            ++cached;
        } else {
            pending.push_back(search);
        }
    }
    // Stored before autoTick and fetchCompetitorIcons, since both read the finder.
    finder = std::move(tally);
    toAsk = static_cast<int64_t>(searches.size());
    asked = cached;
    autoTick();
    fetchCompetitorIcons();

    const std::optional<Runtime> runtime = this->runtime();
    const std::shared_ptr<AppModel> model = lockOwner();
    // When all pages were already there, the picks and rows above are complete and no background
    // run is needed.
    if (!runtime || !model || pending.empty()) {
        discovering = false;
        co_return;
    }
    // The new number is taken before the name checks and the searches start, as both carry it
    // along to have their answers accepted.
    const int64_t run = ++discoveryRun;
    discovering = true;
    checkNames(apps, searched.empty() ? "us" : searched.front(), run);
    discovery = RunningTask::start(
        mainOf(*model), runDiscovery(weak_from_this(), std::move(pending), searchFor(*runtime), run));
}

// Returns whether the discovery should go on; false for an outdated run also ends that run's
// searches.
bool OnboardingModel::take(const SearchResult& result, const CompetitorSearch& search, int64_t run) {
    if (run != discoveryRun)
        return false;
    // Only a real page is kept. Any other result still counts as asked, so the progress moves on,
    // but the next discovery will ask that search again.
    if (result.get<SearchResult::Page>())
        discovered.insert_or_assign(search, result);
    if (finder.untracked()) {
        // The tally is copied, extended and put back whole, so readers of finder see a finished
        // tally.
        CompetitorFinder tally = *finder.untracked();
        tally.add(result, search);
        finder = std::move(tally);
    }
    asked = asked.untracked() + 1;
    autoTick();
    fetchCompetitorIcons();
    return true;
}

MainTask<void> OnboardingModel::discoveryEnded(int64_t run) {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    if (run != discoveryRun)
        co_return;
    discovering = false;
    const std::optional<Runtime> runtime = this->runtime();
    if (!runtime || !finder.untracked())
        co_return;
    // Some App Store apps can still be without a name after the searches, and up to ten of them
    // are looked up here in one go.
    const std::vector<std::string> ids = finder.untracked()->unnamed(Store::appStore, namedAtEnd);
    if (ids.empty())
        co_return;
    const std::vector<std::string> planned = discoveryPlan().countries;
    const std::string country = planned.empty() ? "us" : planned.front();
    const std::shared_ptr<const SearchService> search = searchFor(*runtime);
    std::map<std::string, LookupReading> readings =
        co_await offMain([&] { return search->lookupApps(ids, country); });
    // Checked again because a commit or a newer discovery can have started during the lookup. The
    // copy below is also taken after the wait, so it does not bring back an older tally.
    if (run != discoveryRun || !finder.untracked())
        co_return;
    CompetitorFinder tally = *finder.untracked();
    tally.name(readings, Store::appStore);
    finder = std::move(tally);
    // The picks hold copies of the found apps, so they are made again to bring in the new names.
    // Stores the user has touched keep the copies they have.
    autoTick();
    fetchCompetitorIcons();
}

void OnboardingModel::checkNames(const std::vector<TrackedApp>& apps, const std::string& country,
                                 int64_t run) {
    const std::optional<Runtime> runtime = this->runtime();
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!runtime || !model)
        return;
    for (Store store : allStores) {
        // A store that already has its answer is not asked again by a later discovery.
        if (nameChecks.untracked().contains(store))
            continue;
        const auto first =
            std::find_if(apps.begin(), apps.end(), [&](const TrackedApp& app) { return app.store == store; });
        if (first == apps.end())
            continue;
        const std::optional<Market> market = OnboardingCountries::market(country, store);
        if (!market)
            continue;
        // The first app of the store supplies the name to search for. This value exists just for
        // its displayName and is never saved.
        const TrackedApp shown{std::nullopt, store, first->storeID, first->name, true, std::nullopt};
        std::set<std::string> ids;
        // The IDs of all the user's apps in this store are passed on, so the place is sought for
        // any of them and not only for the one whose name is searched.
        for (const TrackedApp& app : apps) {
            if (app.store == store)
                ids.insert(app.storeID);
        }
        startOnMain(mainOf(*model),
                    checkName(weak_from_this(), searchFor(*runtime), shown.displayName(), *market, ids, run));
    }
}

// Fills in the picks from the current tally and is meant to be run after each change to it. In a
// store the user has not touched, the old automatic picks are thrown away and replaced, so an app
// that has fallen behind loses its tick; picks in touched stores pass through unchanged.
void OnboardingModel::autoTick() {
    const std::optional<CompetitorFinder>& tally = finder.untracked();
    if (!tally)
        return;
    std::vector<FoundApp> picks = competitors.untracked();
    for (Store store : allStores) {
        if (touched.untracked().contains(store))
            continue;
        std::erase_if(picks, [&](const FoundApp& app) { return app.store == store; });
        for (const FoundCompetitor& found : tally->aheadPicks(store, CompetitorFinder::cap))
            picks.push_back(found.app);
    }
    hasCompetitors = !picks.empty();
    competitors = std::move(picks);
}

// The rows start with the top of the ahead list, 3 when folded or 10 when unfolded, followed by
// picks and hand-added apps not yet shown. With 7 apps ahead, the store folded and the fifth one
// picked, there are 4 rows.
std::vector<OnboardingModel::CompetitorRow> OnboardingModel::competitorRows(Store store) const {
    const std::optional<CompetitorFinder>& tally = finder.get();
    const std::vector<FoundCompetitor> ahead =
        tally ? tally->aheadOfYou(store) : std::vector<FoundCompetitor>{};
    const size_t shown = std::min(expanded.get().contains(store) ? unfoldedRows : foldedRows, ahead.size());
    std::vector<CompetitorRow> rows;
    for (size_t i = 0; i < shown; ++i)
        rows.push_back(CompetitorRow{ahead[i].app, ahead[i]});
    // This looks at the rows as they grow, so an app that is both picked and in byHand gets a
    // single row.
    const auto listed = [&](const std::string& id) {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const CompetitorRow& row) { return row.id() == id; });
    };
    std::vector<FoundApp> picked = competitors.get();
    picked.insert(picked.end(), byHand.get().begin(), byHand.get().end());
    for (const FoundApp& app : picked) {
        if (app.store != store || listed(app.id()))
            continue;
        // The search covers the whole ahead list, not just the part shown, so a picked app further
        // down still carries its finding. An app that is not in the list gets none.
        const auto found = std::find_if(ahead.begin(), ahead.end(),
                                        [&](const FoundCompetitor& one) { return one.id() == app.id(); });
        rows.push_back(CompetitorRow{app, found == ahead.end() ? std::nullopt : std::optional(*found)});
    }
    return rows;
}

std::string OnboardingModel::why(const CompetitorRow& row) const {
    const std::optional<CompetitorFinder>& tally = finder.get();
    if (row.found && tally)
        return Strings::Onboarding::aheadOn(static_cast<int64_t>(row.found->ahead.size()),
                                            static_cast<int64_t>(tally->keywords().size()),
                                            tally->searchedKeywords(row.app.store));
    // A row without a finding is called not found only once the discovery is over, because until
    // then an answer may still turn it up.
    return discovering.get() ? Strings::Onboarding::addedByYou() : Strings::Onboarding::addedByYouNotFound();
}

// Counts what unfolding would add. With 12 apps ahead, 10 are considered and 3 are shown, which
// leaves 7; if the fifth is picked and so already has a row, 6 are left.
int64_t OnboardingModel::moreFound(Store store) const {
    if (expanded.get().contains(store))
        return 0;
    const std::optional<CompetitorFinder>& tally = finder.get();
    if (!tally)
        return 0;
    const std::vector<CompetitorRow> rows = competitorRows(store);
    std::vector<FoundCompetitor> ahead = tally->aheadOfYou(store);
    if (ahead.size() > unfoldedRows)
        ahead.resize(unfoldedRows);
    return std::count_if(ahead.begin(), ahead.end(), [&](const FoundCompetitor& one) {
        return std::none_of(rows.begin(), rows.end(),
                            [&](const CompetitorRow& row) { return row.id() == one.id(); });
    });
}

bool OnboardingModel::canShowLess(Store store) const {
    const std::optional<CompetitorFinder>& tally = finder.get();
    return expanded.get().contains(store) && tally && tally->ranked(store).size() > foldedRows;
}

void OnboardingModel::showMore(Store store) {
    std::set<Store> unfolded = expanded.untracked();
    unfolded.insert(store);
    expanded = std::move(unfolded);
    // Unfolding brings in rows whose icons may not have been asked for yet. showLess needs no such
    // call, as it only takes rows away.
    fetchCompetitorIcons();
}

void OnboardingModel::showLess(Store store) {
    std::set<Store> unfolded = expanded.untracked();
    unfolded.erase(store);
    expanded = std::move(unfolded);
}

void OnboardingModel::fetchCompetitorIcons() {
    const std::optional<Runtime> runtime = this->runtime();
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!runtime || !model)
        return;
    std::vector<IconWanted> wanted;
    for (Store store : stores.untracked()) {
        for (const CompetitorRow& row : competitorRows(store)) {
            // The icon is tested before the ID is recorded. An app without an icon address is
            // therefore not marked as asked and gets its turn once a later answer supplies one,
            // while the others are requested once.
            if (row.app.face.icon && iconsAsked.insert(row.id()).second)
                wanted.push_back(IconWanted{row.app.store, row.app.storeID, *row.app.face.icon});
        }
    }
    if (!wanted.empty())
        fetchIcons(wanted, static_cast<int64_t>(wanted.size()));
}

void OnboardingModel::fetchIcons(std::vector<IconWanted> wanted, int64_t limit) const {
    const std::optional<Runtime> runtime = this->runtime();
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!runtime || !model)
        return;
    const std::optional<IconCache> cache = iconCacheOf(*model);
    if (!cache)
        return;
    // The coroutine takes the owner as a weak pointer, so a download under way does not keep it
    // alive.
    startOnMain(mainOf(*model), downloadIcons(model, *cache, runtime->fetcher, std::move(wanted), limit));
}

}  // namespace quorvel
