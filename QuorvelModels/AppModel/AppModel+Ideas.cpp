// Keyword ideas of the shown app: the search around a seed, the store check of each idea, the
// popularity estimate that follows it, and following an idea as a tracked keyword. Operations suspend at
// every store request and database read, so several of them interleave on one slot; the slot's run,
// `checking`, `tracking` and `measuringAll` keep them apart.
#include <algorithm>
#include <array>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Runtime/Connectivity.h"
#include "QuorvelCore/Search/Ideas.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Search/PopularityEstimates.h"
#include "QuorvelCore/Search/SuggestionBook.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelModels/AppModel/AppModel+Ideas.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"

namespace quorvel {

namespace {

// The countries offered first, in this order.
constexpr std::array<std::string_view, 13> leadingCountries = {"us", "fr", "de", "gb", "it", "es", "br",
                                                               "jp", "kr", "ru", "tr", "mx", "cn"};
// Where a search runs when no country is chosen or tracked.
constexpr std::string_view fallbackCountry = "us";

// The position in the list, or its size for a country that is not listed: "us" gives 0, "cn" gives
// 12 and "se" gives 13, so unlisted countries share one rank behind all the listed ones.
size_t countryRank(const std::string& country) {
    auto found = std::find(leadingCountries.begin(), leadingCountries.end(), country);
    return static_cast<size_t>(found - leadingCountries.begin());
}

// The slot as the operations see it, without recording a read.
const AppModel::IdeasSlot* slotOf(const AppModel& model, int64_t appID) {
    // Null for an app that has no slot yet. The pointer leads into the live map, so an operation
    // copies what it needs before it suspends and looks the slot up again afterwards.
    const auto& slots = model.ideasSlots().untracked();
    auto found = slots.find(appID);
    return found == slots.end() ? nullptr : &found->second;
}

// Tells an operation whether its result is still wanted. It notes the slot's run before suspending
// and compares on waking: with 4 noted, a new search or a stop has made it 5, and the late answer
// is dropped instead of overwriting newer state.
bool stillRun(const AppModel& model, int64_t appID, int64_t run) {
    const AppModel::IdeasSlot* slot = slotOf(model, appID);
    return slot && slot->run == run;
}

bool hasIdea(const AppModel::IdeasSlot& slot, const std::string& key) {
    return std::any_of(slot.ideas.begin(), slot.ideas.end(),
                       [&](const WordIdea& idea) { return idea.id() == key; });
}

// What one search brought: the store's answer and the stored popularity figure of each idea found.
struct Searched {
    Ideas::Found found;
    // Keyed by idea id; an idea without a stored figure has no entry.
    std::map<std::string, int64_t> popularity;
    bool offline = false;  // unavailable because the machine is not connected
};

}  // namespace

// The index operator creates the slot when the app has none, so the first seed or country set is
// enough to make one. `change` must have run by the time this returns: callers capture locals by
// reference, and findIdeas() reads its run number from one right after.
void AppModel::editIdeas(int64_t appID, const std::function<void(IdeasSlot&)>& change) {
    ideasSlots().mutate([&](std::map<int64_t, IdeasSlot>& slots) { change(slots[appID]); });
}

// A copy of the shown app's slot, with the read recorded. No app, an app without an id and an app
// without a slot all give a default slot, so the getters built on this need no case of their own.
AppModel::IdeasSlot AppModel::ideasSlot() const {
    const std::optional<TrackedApp> app = appOnScreen();
    if (!app || !app->id)
        return IdeasSlot();
    const std::map<int64_t, IdeasSlot>& slots = ideasSlots().get();
    auto found = slots.find(*app->id);
    return found == slots.end() ? IdeasSlot() : found->second;
}

std::vector<WordIdea> AppModel::ideas() const {
    return ideasSlot().ideas;
}

std::string AppModel::ideasSeed() const {
    return ideasSlot().seed;
}

// Kept as typed: findIdeas() trims it when the search begins. Setting the seed or the country
// starts no search and leaves the ideas already found in place.
void AppModel::setIdeasSeed(std::string seed) {
    const std::optional<TrackedApp> app = appOnScreen();
    if (app && app->id)
        editIdeas(*app->id, [&](IdeasSlot& slot) { slot.seed = std::move(seed); });
}

// The country chosen for the slot, else the first of the sorted tracked ones. It is empty when
// nothing is chosen or tracked; ideaMarket() then puts the fallback country in its place.
std::string AppModel::ideasCountry() const {
    std::string chosen = ideasSlot().country;
    if (!chosen.empty())
        return chosen;
    const std::vector<std::string> countries = ideaCountries();
    return countries.empty() ? std::string() : countries.front();
}

void AppModel::setIdeasCountry(std::string country) {
    const std::optional<TrackedApp> app = appOnScreen();
    if (app && app->id)
        editIdeas(*app->id, [&](IdeasSlot& slot) { slot.country = std::move(country); });
}

std::vector<std::string> AppModel::ideaCountries() const {
    const std::optional<TrackedApp> app = appOnScreen();
    if (!app || !app->id)
        return {};
    const auto& markets = trackedMarkets.get();
    auto found = markets.find(*app->id);
    if (found == markets.end())
        return {};
    std::vector<std::string> countries;
    for (const auto& [country, market] : found->second)
        countries.push_back(country);
    // Rank first, then the code itself. Tracked "at", "fr", "se" and "us" come out as "us", "fr",
    // "at", "se": the first two by ranks 0 and 1, the others alphabetically because both rank 13.
    std::stable_sort(countries.begin(), countries.end(), [](const std::string& a, const std::string& b) {
        const size_t rankA = countryRank(a);
        const size_t rankB = countryRank(b);
        return rankA != rankB ? rankA < rankB : a < b;
    });
    return countries;
}

std::optional<Market> AppModel::ideaMarket() const {
    const std::optional<TrackedApp> app = appOnScreen();
    if (!app)
        return std::nullopt;
    std::string country = ideasCountry();
    if (country.empty())
        country = fallbackCountry;
    // A market the app already tracks in this country is returned as it stands, so the search uses
    // the same market as its trackings. A market is built from the current store only for a
    // country that is not tracked.
    if (app->id) {
        const auto& markets = trackedMarkets.get();
        if (auto ofApp = markets.find(*app->id); ofApp != markets.end())
            if (auto market = ofApp->second.find(country); market != ofApp->second.end())
                return market->second;
    }
    return Market::on(store.get(), country, country);
}

MainTask<void> AppModel::findIdeas() {
    if (!runtime_)
        co_return;
    const std::optional<TrackedApp> app = appOnScreen();
    if (!app || !app->id)
        co_return;
    const std::optional<Market> where = ideaMarket();
    if (!where)
        co_return;
    const std::string seed = trimmingWhitespace(ideasSlot().seed);
    if (seed.empty())
        co_return;
    const int64_t appID = *app->id;
    const Market market = *where;

    int64_t run = 0;
    // Opens a new run, which makes whatever an earlier search, check or estimate still brings go
    // unused. The results per idea are emptied with it, while `ideas` keeps the previous list
    // until the answer arrives, and `tracking` stays because a follow outlives the search it began
    // in. A slot without a country takes the one searched, so a later change in the tracked
    // markets does not move it.
    editIdeas(appID, [&](IdeasSlot& slot) {
        if (slot.country.empty())
            slot.country = market.country;
        slot.state = IdeasState::searching;
        slot.offline = false;
        slot.checks.clear();
        slot.popularity.clear();
        slot.estimates.clear();
        slot.checking.clear();
        slot.measuringAll.reset();
        run = ++slot.run;
    });

    // A member coroutine holds only `this`; without this handle the model could be destroyed while
    // the search is suspended.
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const std::shared_ptr<const SearchService> search = runtime_->search;
    const TransportMaker transports = runtime_->transports;
    auto searching = offMain([db, search, transports, market, appID, seed] {
        std::set<std::string> tracked = orElse(
            "Ideas: the tracked phrases",
            [&] {
                // Only phrases tracked in the searched market count: one tracked for another
                // country is still untracked here. If the read fails the set is empty and the
                // search goes on.
                std::set<std::string> texts;
                for (const TrackingRow& row : db->trackings(appID))
                    if (row.phrase.market.key() == market.key())
                        texts.insert(row.phrase.text);
                return texts;
            },
            [](const std::exception_ptr&) { return std::set<std::string>{}; });
        Searched result{Ideas::Found::unavailable(), {}};
        // Offline, every suggestion request would fail in turn after its retries: the probe, asked beside
        // them, tells at once, and tells a machine offline from a store that did not answer.
        result.offline = Connectivity::offlineBeside(transports, [&] {
            result.found = Fetcher::interactive.withValue(
                true, [&] { return Ideas::find(seed, market, *search, tracked); });
            return !result.found.isUnavailable();
        });
        // An offline machine overrides whatever the search returned, so the code after it has one
        // unavailable case to handle, with `offline` telling the reason.
        if (result.offline)
            result.found = Ideas::Found::unavailable();
        // An empty list is an answer, not a failure: the slot still ends in the found state, with
        // no ideas.
        if (!result.found.ideas || result.found.ideas->empty())
            return result;
        std::vector<PopularityStore::TermIn> asked;
        for (const WordIdea& idea : *result.found.ideas)
            asked.push_back({idea.text, market.country});
        // Figures are matched to ideas by position, so `asked` keeps the order of the ideas, and a
        // failed read returns as many empty entries. For three ideas with the figures 40, none and
        // 12, the map gets two entries, under the ids of the first and the third.
        const std::vector<std::optional<int64_t>> figures = orElse(
            "Ideas: stored popularity", [&] { return PopularityStore::popularities(*db, asked); },
            [&](const std::exception_ptr&) { return std::vector<std::optional<int64_t>>(asked.size()); });
        for (size_t i = 0; i < figures.size(); ++i)
            if (figures[i])
                result.popularity[(*result.found.ideas)[i].id()] = *figures[i];
        return result;
    });
    Searched result = co_await searching;
    if (!stillRun(*this, appID, run))
        co_return;
    if (result.found.isUnavailable()) {
        editIdeas(appID, [offline = result.offline](IdeasSlot& slot) {
            slot.ideas.clear();
            slot.state = IdeasState::unavailable;
            slot.offline = offline;
        });
        co_return;
    }
    const std::vector<WordIdea> found = *result.found.ideas;
    // The app, market and seed of this search are stored together with its ideas. Later checks,
    // estimates and follows work from these, so that editing the seed or country on the page does
    // not mix a new choice with an old list.
    editIdeas(appID, [&](IdeasSlot& slot) {
        slot.app = *app;
        slot.market = market;
        slot.foundSeed = seed;
        slot.ideas = found;
        slot.popularity = std::move(result.popularity);
        slot.state = IdeasState::found;
    });
    // Stored estimates come first: estimateIdea(), which follows each check, skips an idea whose
    // estimate here is still fresh.
    co_await readIdeaEstimates(found, market, appID);
    co_await checkAllIdeas(appID);
}

MainTask<void> AppModel::readIdeaEstimates(std::vector<WordIdea> ideas, Market market, int64_t appID) {
    if (!runtime_ || ideas.empty())
        co_return;
    const IdeasSlot* slot = slotOf(*this, appID);
    const int64_t run = slot ? slot->run : 0;
    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    // `ideas` and `market` may be captured by reference because they are parameters held in this
    // coroutine's frame, which waits for the job.
    auto reading = offMain([db, &ideas, &market] {
        std::vector<PopularityStore::TermIn> asked;
        for (const WordIdea& idea : ideas)
            asked.push_back({idea.text, market.country});
        return orElse(
            "Ideas: stored estimates",
            [&] { return PopularityStore::popularityEstimates(*db, market.store, asked); },
            [&](const std::exception_ptr&) {
                return std::vector<std::optional<PopularityEstimate>>(asked.size());
            });
    });
    const std::vector<std::optional<PopularityEstimate>> stored = co_await reading;
    // Read off the main thread: a search started meanwhile reads its own.
    if (!stillRun(*this, appID, run))
        co_return;
    std::map<std::string, IdeaEstimate> known;
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i])
            known.insert_or_assign(ideas[i].id(), IdeaEstimate::done(*stored[i]));
    if (known.empty())
        co_return;
    // Merged by key, so ideas without a stored estimate keep whatever entry they have.
    editIdeas(appID, [&](IdeasSlot& into) {
        for (auto& [key, estimate] : known)
            into.estimates.insert_or_assign(key, std::move(estimate));
    });
}

MainTask<void> AppModel::checkAllIdeas() {
    const std::optional<TrackedApp> app = appOnScreen();
    if (app && app->id)
        co_await checkAllIdeas(*app->id);
}

MainTask<void> AppModel::checkAllIdeas(int64_t appID) {
    const IdeasSlot* slot = slotOf(*this, appID);
    // One walk at a time for each slot: `measuringAll` is set before the first suspension, so a
    // second call returns here.
    if (!slot || slot->measuringAll)
        co_return;
    // A copy, since the slot's list can be replaced during the walk. Ideas with a check are left
    // out, which lets a call after a stop take up the rest: with 8 of 20 checked, 12 are pending
    // and the progress starts at 0 of 12.
    std::vector<WordIdea> pending;
    for (const WordIdea& idea : slot->ideas)
        if (!slot->checks.contains(idea.id()))
            pending.push_back(idea);
    if (pending.empty())
        co_return;
    const int64_t run = slot->run;
    const std::shared_ptr<AppModel> self = shared_from_this();
    editIdeas(appID, [&](IdeasSlot& into) {
        into.measuringAll = IdeasProgress{0, static_cast<int64_t>(pending.size())};
    });
    // The ideas are taken in turn, each with its estimate, since checkIdea() ends only after
    // estimateIdea().
    for (const WordIdea& idea : pending) {
        if (!stillRun(*this, appID, run))
            break;
        co_await checkIdea(idea, appID);
        const IdeasSlot* now = slotOf(*this, appID);
        // The slot is looked up again because a search or a stop during the check empties
        // `measuringAll`, and the increment needs a value there.
        if (now && now->run == run && now->measuringAll)
            editIdeas(appID, [](IdeasSlot& into) { ++into.measuringAll->done; });
    }
    // Only the run that set the progress clears it; otherwise an ended walk would erase that of a
    // newer one.
    if (stillRun(*this, appID, run))
        editIdeas(appID, [](IdeasSlot& into) { into.measuringAll.reset(); });
}

MainTask<void> AppModel::checkIdea(WordIdea idea) {
    const std::optional<TrackedApp> app = appOnScreen();
    if (app && app->id)
        co_await checkIdea(std::move(idea), *app->id);
}

MainTask<void> AppModel::checkIdea(WordIdea idea, int64_t appID) {
    const IdeasSlot* slot = slotOf(*this, appID);
    const std::string key = idea.id();
    // Needs a finished search, which is what gives the slot its app and market, and an idea still
    // in its list. The key enters `checking` below with no suspension in between, so two calls for
    // one idea cannot both ask the store.
    if (!runtime_ || !slot || !slot->app || !slot->market || !hasIdea(*slot, key) ||
        slot->checking.contains(key))
        co_return;
    const int64_t run = slot->run;
    const Market market = *slot->market;
    const std::string storeID = slot->app->storeID;
    editIdeas(appID, [&](IdeasSlot& into) { into.checking.insert(key); });

    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<const SearchService> search = runtime_->search;
    std::optional<Ideas::Checked> checked;
    // One stop source serves the slots of all apps. If app A's ideas are stopped while one of app
    // B's is being checked, B's request is cancelled too, but B's run is unchanged, so the loop
    // asks again with the stop source that replaced the old one.
    while (!checked) {
        // Under the ideas' own stop, which stopIdeas() uses to cut the store request short.
        const std::stop_source stop = ideasStop_;
        auto checking = offMain([search, &idea, &market, &storeID, stop] {
            // Only the stop is exchanged; the task's locals are carried over into the scope.
            TaskContext::Scope scope(TaskContext(stop, TaskContext::current().locals()));
            return Fetcher::interactive.withValue(
                true, [&] { return Ideas::check(idea.text, market, storeID, *search); });
        });
        try {
            checked = co_await checking;
        } catch (const CancellationError&) {
            // Stopped here: stopIdeas() has already reset the row. Stopped for another app's slot:
            // ask again under the new stop.
            if (!stillRun(*this, appID, run))
                co_return;
            // The task itself was cancelled. The key must go before the exception leaves, or this
            // idea would be refused as already being checked for the rest of the run.
            if (TaskContext::current().stopToken().stop_requested()) {
                editIdeas(appID, [&](IdeasSlot& into) { into.checking.erase(key); });
                throw;
            }
        }
    }
    // A search or a stop meanwhile has emptied checking and checks already.
    if (!stillRun(*this, appID, run))
        co_return;
    // The check is stored before the estimate is asked for, because estimateIdea() looks it up in
    // the slot and returns without one. The row also leaves `checking` now, so its result shows
    // while the estimate is still being made.
    editIdeas(appID, [&](IdeasSlot& into) {
        into.checking.erase(key);
        into.checks.insert_or_assign(key, std::move(*checked));
    });
    co_await estimateIdea(std::move(idea), market, appID);
}

void AppModel::stopIdeas() {
    const std::optional<TrackedApp> app = appOnScreen();
    if (!app || !app->id)
        return;
    const IdeasSlot* slot = slotOf(*this, *app->id);
    // While a search runs its own answer is awaited under the slot's run: nothing is stopped then.
    if (!slot || slot->state != IdeasState::found || (slot->checking.empty() && !slot->measuringAll))
        return;
    // A stop source stays stopped once asked, so a fresh one must take its place or every later
    // check would be cancelled at once.
    ideasStop_.request_stop();
    ideasStop_ = std::stop_source();
    // A new run makes every check, estimate and measure-all of the slot drop what it brings, as a new
    // search does, but the ideas and the checks made stay.
    editIdeas(*app->id, [](IdeasSlot& into) {
        ++into.run;
        into.checking.clear();
        into.measuringAll.reset();
        // Estimates under way will be dropped by the new run, so their entries go now; left in
        // place they would show as being made without end. Finished ones stay.
        std::erase_if(into.estimates, [](const auto& entry) {
            return std::holds_alternative<IdeaEstimate::Estimating>(entry.second.value);
        });
    });
}

MainTask<void> AppModel::followIdea(WordIdea idea) {
    if (!runtime_)
        co_return;
    const std::optional<TrackedApp> shown = appOnScreen();
    if (!shown || !shown->id)
        co_return;
    const int64_t appID = *shown->id;
    const IdeasSlot* slot = slotOf(*this, appID);
    const std::string key = idea.id();
    // A second follow of the same idea is refused until the first has ended.
    if (!slot || !slot->app || !slot->market || slot->tracking.contains(key))
        co_return;
    const TrackedApp app = *slot->app;
    const Market market = *slot->market;
    const std::string seed = slot->foundSeed;
    editIdeas(appID, [&](IdeasSlot& into) { into.tracking.insert(key); });

    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    Outcome outcome;
    try {
        auto naming = offMain([db, seed, market, app] {
            // If no concept can be looked up, the seed of the search serves as the label.
            return orElse(
                "Ideas: the concept of a followed idea",
                [&] { return Ideas::conceptFor(seed, market, app, *db); },
                [&](const std::exception_ptr&) { return seed; });
        });
        const std::string label = co_await naming;
        outcome = co_await track(app, label, market.country, market.language, idea.text);
    } catch (const CancellationError&) {
        editIdeas(appID, [&](IdeasSlot& into) { into.tracking.erase(key); });
        throw;
    }
    // Whatever search the slot shows now: a follow is never superseded, and marks its idea when the
    // new list has it too.
    editIdeas(appID, [&](IdeasSlot& into) {
        into.tracking.erase(key);
        // Leaves only the lambda: the key is already erased, and the failure is reported below.
        if (!outcome.succeeded)
            return;
        auto found = std::find_if(into.ideas.begin(), into.ideas.end(),
                                  [&](const WordIdea& one) { return one.id() == key; });
        if (found != into.ideas.end())
            found->tracked = true;
    });
    if (outcome.succeeded)
        show(outcome.message);
    else
        fail(outcome.message);
}

// The stored figure wins where the store counts it, then a known estimate, else nothing. With a
// stored 40 and an estimate of 35, the idea shows 40 in such a store and 35 in another.
std::optional<PopularityFigure> AppModel::figure(const WordIdea& idea, const IdeasSlot& slot, Store store) {
    const std::string key = idea.id();
    if (PopularityFigure::applesFigureCounts(store))
        if (auto apple = slot.popularity.find(key); apple != slot.popularity.end())
            return PopularityFigure{apple->second};
    if (auto estimate = slot.estimates.find(key); estimate != slot.estimates.end())
        if (const PopularityEstimate* known = estimate->second.known())
            return PopularityFigure{*known};
    return std::nullopt;
}

MainTask<void> AppModel::estimateIdea(WordIdea idea, Market market, int64_t appID) {
    const IdeasSlot* slot = slotOf(*this, appID);
    const std::string key = idea.id();
    if (!runtime_ || !slot)
        co_return;
    auto check = slot->checks.find(key);
    if (check == slot->checks.end() || check->second.isUnavailable())
        co_return;  // an idea the store could not check is not estimated
    if (std::optional<PopularityFigure> shown = figure(idea, *slot, market.store); shown && shown->apple())
        co_return;
    const Day today = runtime_->today();
    const Instant now = runtime_->now();
    std::optional<IdeaEstimate> before;
    // Copied before the entry is overwritten as being estimated, so that an older estimate can be
    // put back if the new one fails.
    if (auto entry = slot->estimates.find(key); entry != slot->estimates.end()) {
        before = entry->second;
        if (const PopularityEstimate* known = before->known(); known && known->isFresh(today))
            co_return;
    }
    const int64_t run = slot->run;
    editIdeas(appID,
              [&](IdeasSlot& into) { into.estimates.insert_or_assign(key, IdeaEstimate::estimating()); });

    const std::shared_ptr<AppModel> self = shared_from_this();
    const std::shared_ptr<QuorvelDatabase> db = runtime_->db;
    const std::shared_ptr<const SearchService> search = runtime_->search;
    auto estimating = offMain([db, search, &idea, &market, today, now] {
        return orElse(
            "Ideas: a popularity estimate",
            [&] {
                return Fetcher::interactive.withValue(true, [&] {
                    SuggestionBook book(db, search, market, today, now);
                    return PopularityEstimates::estimate(idea.text, book, *db, today, now);
                });
            },
            [](const std::exception_ptr&) { return std::optional<PopularityEstimate>(); });
    });
    const std::optional<PopularityEstimate> made = co_await estimating;
    const IdeasSlot* after = slotOf(*this, appID);
    // Besides the run, the market and the idea's presence are compared again, so that an estimate
    // is not written for an idea the slot no longer holds.
    if (!after || after->run != run || !after->market || after->market->key() != market.key() ||
        !hasIdea(*after, key))
        co_return;
    // A new estimate replaces the old; if none was made, an earlier known one returns even though
    // it is no longer fresh, and only an idea that never had one ends as unanswered.
    IdeaEstimate result = IdeaEstimate::unanswered();
    if (made)
        result = IdeaEstimate::done(*made);
    else if (before && before->known())
        result = *before;
    editIdeas(appID, [&](IdeasSlot& into) { into.estimates.insert_or_assign(key, std::move(result)); });
}

IdeasSlot ShownIdeas::slot(const AppModel& model) {
    return model.ideasSlot();
}

std::vector<WordIdea> ShownIdeas::ideas(const AppModel& model) {
    return model.ideas();
}

std::string ShownIdeas::country(const AppModel& model) {
    return model.ideasCountry();
}

std::vector<std::string> ShownIdeas::countries(const AppModel& model) {
    return model.ideaCountries();
}

std::optional<Market> ShownIdeas::market(const AppModel& model) {
    return model.ideaMarket();
}

std::optional<PopularityFigure> ShownIdeas::figure(const WordIdea& idea, const IdeasSlot& slot, Store store) {
    return AppModel::figure(idea, slot, store);
}

void ShownIdeas::setSeed(AppModel& model, std::string seed) {
    model.setIdeasSeed(std::move(seed));
}

void ShownIdeas::setCountry(AppModel& model, std::string country) {
    model.setIdeasCountry(std::move(country));
}

MainTask<void> ShownIdeas::find(AppModel& model) {
    return model.findIdeas();
}

// The app on screen is looked up inside the task, not passed by the caller; with no app shown the
// task ends without asking the store.
MainTask<void> ShownIdeas::check(AppModel& model, WordIdea idea) {
    return model.checkIdea(std::move(idea));
}

MainTask<void> ShownIdeas::follow(AppModel& model, WordIdea idea) {
    return model.followIdea(std::move(idea));
}

MainTask<void> ShownIdeas::checkAll(AppModel& model) {
    return model.checkAllIdeas();
}

void ShownIdeas::stop(AppModel& model) {
    model.stopIdeas();
}

}  // namespace quorvel
