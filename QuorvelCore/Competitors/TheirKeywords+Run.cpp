/*
 * Carries out one day's keyword run for a competitor in a market: it gathers seeds, asks for
 * suggestions to them, builds the candidates, searches these one by one and then estimates the
 * popularity of the terms the competitor ranks for. Each answered search is stored at once, so a
 * run that ends early keeps its terms and a later call on that day continues with what is left of
 * the limit. The run is marked finished only after the last step. `run` turns a cancellation
 * thrown on the way into a plain stop and lets other exceptions through.
 */
#include "QuorvelCore/Competitors/TheirKeywords+Run.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Competitors/TheirKeywords+Candidates.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/TheirKeywordStore.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Search/PopularityEstimator.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Search/SuggestionBook.h"

namespace quorvel::TheirKeywords {

namespace {

// Failed searches in a row, and estimates without an answer in a row, that end their step.
constexpr int64_t failuresInARow = 3;
// How far back a tracked search in which the competitor showed counts.
constexpr int64_t measuredDays = 30;

// One text to ask suggestions for; its source decides which group of lists the answer joins.
struct Seed {
    std::string term;
    TheirKeywords::Source source;
};

// Places count from 1, so the first id gives 1; an absent id gives no value rather than 0.
std::optional<int64_t> position(const std::vector<std::string>& ids, const std::string& id) {
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found == ids.end())
        return std::nullopt;
    return static_cast<int64_t>(found - ids.begin()) + 1;
}

TheirKeywords::Searched searchedOn(const Candidate& candidate, const SearchPage& page, const Target& target,
                                   const TrackedApp& yours) {
    TheirKeywords::Searched made{candidate.term, candidate.source, std::nullopt, std::nullopt, std::nullopt};
    // The places on a page with a spelling correction are not taken for this term. It is still
    // stored, without ranks, so it counts as searched and is not tried again that day.
    if (page.spellCorrection)
        return made;
    made.theirRank = position(page.ids, target.storeID);
    made.yourRank = position(page.ids, yours.storeID);
    std::vector<std::optional<AppFace>> faces;
    // At most the first ten places are weighed. An app whose face is not on the page keeps an
    // empty entry, so the number of entries still tells how many apps were there.
    for (size_t i = 0; i < page.ids.size() && i < 10; ++i) {
        const auto face = page.faces.find(page.ids[i]);
        faces.push_back(face == page.faces.end() ? std::nullopt : std::optional<AppFace>(face->second));
    }
    made.competition = Competition::of(faces);
    return made;
}

std::vector<std::string> yourTerms(const QuorvelDatabase& db, const TrackedApp& yours, const Market& market) {
    std::vector<std::string> terms;
    const std::string key = market.key();
    // The trackings cover more than this app and market, so both are tested; the market is
    // compared by its whole key, not by country alone.
    for (const TrackingRow& row : db.trackings())
        if (row.app.id == yours.id && row.phrase.market.key() == key)
            terms.push_back(row.phrase.text);
    return terms;
}

}  // namespace

// The store is part of the text so that equal ids in two stores stay apart.
std::string targetID(const Target& target) {
    return std::string(storedValue(target.store)) + ":" + target.storeID;
}

// Prefers the stored listing to the texts in `target`, field by field: a snapshot holding a name
// but no subtitle replaces the name and leaves the given subtitle.
Listing listing(const Target& target, const Market& market, const QuorvelDatabase& db, Day today) {
    const Listing given{target.name, target.subtitle};
    std::optional<int64_t> appID;
    for (const TrackedApp& app : db.apps())
        if (app.store == target.store && app.storeID == target.storeID) {
            // The first app of that store and id decides, even when it carries no id itself; then
            // the given texts are used.
            appID = app.id;
            break;
        }
    if (!appID)
        return given;
    // The day's own snapshot comes first, and only without one is the last stored snapshot taken.
    std::optional<ListingSnapshot> snapshot = ListingStore::snapshot(db, *appID, market.country, today);
    if (!snapshot)
        if (auto last = ListingStore::lastSnapshot(db, *appID, market.country, today))
            snapshot = std::move(last->second);
    if (!snapshot)
        return given;
    Listing read = given;
    if (const auto name = snapshot->fields.find(ListingField::name); name != snapshot->fields.end())
        read.name = name->second;
    // Google Play listings have a short description where the other store has a subtitle.
    const ListingField second =
        target.store == Store::googlePlay ? ListingField::shortDescription : ListingField::subtitle;
    if (const auto subtitle = snapshot->fields.find(second); subtitle != snapshot->fields.end())
        read.subtitle = subtitle->second;
    return read;
}

namespace {

// The steps build on each other: suggestions need the seeds, candidates need the suggestions, and
// the estimates need the stored ranks. Each early return leaves the run unfinished, so the next
// call that day takes it up again.
Ending runSteps(const Target& target, const TrackedApp& yours, const Market& market,
                const std::shared_ptr<const QuorvelDatabase>& db,
                const std::shared_ptr<const SearchService>& search, Day today,
                const std::function<Instant()>& now, const Report& progress) {
    if (!yours.id)
        throw StorageError::corrupt("app without id");
    const int64_t appID = *yours.id;
    const std::string& country = market.country;
    if (TheirKeywordStore::theirKeywordsRunFinished(*db, appID, target.storeID, country, today)
            .value_or(false))
        return Ending::alreadyToday;
    TheirKeywordStore::startTheirKeywordsRun(*db, appID, target.storeID, country, today, now());
    // Filled when an earlier call that day ended before finishing; empty on a fresh run.
    const std::vector<TheirKeywords::Searched> already =
        TheirKeywordStore::theirKeywords(*db, appID, target.storeID, country, today);

    // One book serves both the suggestions here and the estimates at the end.
    SuggestionBook book(db, search, market, today, now());
    const Listing shown = listing(target, market, *db, today);
    const std::vector<std::string> yourOwn = yourTerms(*db, yours, market);

    // The seeds: the competitor's words, then the prefixes of the user's terms; each key once.
    std::vector<Seed> seeds;
    std::unordered_set<std::string> seedKeys;
    const auto seed = [&](const std::string& term, TheirKeywords::Source source) {
        // Room is tested before the key is inserted. The competitor's words are seeded first, so 8
        // distinct ones from the name and 6 from the subtitle leave 6 of the 20 questions for the
        // user's prefixes.
        if (static_cast<int64_t>(seeds.size()) < suggestionsPerRun && seedKeys.insert(foldedKey(term)).second)
            seeds.push_back({term, source});
    };
    for (const std::string& word : words(shown.name).words)
        seed(word, TheirKeywords::Source::suggested);
    for (const std::string& word : words(shown.subtitle).words)
        seed(word, TheirKeywords::Source::suggested);
    for (const std::string& prefix : Demand::prefixes(yourOwn))
        seed(prefix, TheirKeywords::Source::yours);

    std::vector<std::vector<std::string>> suggested;
    std::vector<std::vector<std::string>> yoursLists;
    const int64_t seedCount = static_cast<int64_t>(seeds.size());
    for (int64_t i = 0; i < seedCount; ++i) {
        if (Task::isCancelled())
            return Ending::stopped;
        // Reported before the request, so the count runs from 0 to `seedCount` - 1.
        progress({Phase::reading, i, seedCount});
        // A seed without an answer is passed over; unlike a failed search, it does not count
        // towards ending the run.
        if (std::optional<std::vector<std::string>> list = book.terms(seeds[i].term))
            (seeds[i].source == TheirKeywords::Source::yours ? yoursLists : suggested)
                .push_back(std::move(*list));
    }

    const std::vector<std::string> measured =
        TheirKeywordStore::searchesShowing(*db, target.storeID, market, today.adding(-measuredDays));
    // Terms stored earlier that day are handed over as tracked, which keeps a resumed run from
    // searching them twice.
    std::vector<std::string> tracked = yourOwn;
    for (const TheirKeywords::Searched& row : already)
        tracked.push_back(row.term);
    // With 45 terms stored, 15 searches are left. With 60 there are none, and the run goes
    // straight on to the estimates.
    const int64_t limit = std::max<int64_t>(searchesPerRun - static_cast<int64_t>(already.size()), 0);
    const std::vector<Candidate> candidates = TheirKeywords::candidates(
        shown.name, shown.subtitle, measured, suggested, yoursLists, tracked, limit);

    int64_t failures = 0;
    const int64_t candidateCount = static_cast<int64_t>(candidates.size());
    for (int64_t i = 0; i < candidateCount; ++i) {
        if (Task::isCancelled())
            return Ending::stopped;
        progress({Phase::searching, i, candidateCount});
        const SearchResult result = search->search(candidates[i].term, market);
        if (const auto* page = result.get<SearchResult::Page>()) {
            // Stored before the next search starts, so a stop or failure later in the loop loses
            // nothing already answered.
            TheirKeywordStore::saveTheirKeyword(*db, searchedOn(candidates[i], page->page, target, yours),
                                                appID, target.storeID, country, today, now());
            // Only failures in a row count: fail, fail, page, fail leaves the counter at 1 and the
            // loop goes on.
            failures = 0;
        } else if (result.isOffline()) {
            return Ending::offline;
        } else if (result.get<SearchResult::Failed>()->reason == FailureReason::blocked) {
            // A block ends the step at the first occurrence, as being offline does, without
            // waiting for further failures.
            return Ending::unanswered;
        } else if (++failures >= failuresInARow) {
            // Below this count a failed term is passed over and not stored.
            return Ending::unanswered;
        }
    }

    // Read again from the store, so terms saved by earlier calls that day are included beside the
    // new ones.
    std::vector<TheirKeywords::Searched> ranked;
    for (TheirKeywords::Searched& row :
         TheirKeywordStore::theirKeywords(*db, appID, target.storeID, country, today))
        if (row.theirRank)
            ranked.push_back(std::move(row));
    // Best ranks first: should the estimates break off, the terms the competitor ranks highest for
    // have been tried. Only rows with a rank got in, so both can be dereferenced.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const TheirKeywords::Searched& a, const TheirKeywords::Searched& b) {
                         return *a.theirRank < *b.theirRank;
                     });
    std::vector<std::string> needing;
    for (const TheirKeywords::Searched& row : ranked) {
        // `latest` prefers Apple's figure, so a term that has one needs no estimate.
        if (PopularityFigure::applesFigureCounts(market.store) &&
            PopularityStore::popularity(*db, row.term, country))
            continue;
        const std::optional<PopularityEstimate> known =
            PopularityStore::popularityEstimate(*db, row.term, market.store, country);
        // An estimate that is no longer fresh is made again and saved anew.
        if (known && known->isFresh(today))
            continue;
        needing.push_back(row.term);
    }

    int64_t misses = 0;
    const int64_t needCount = static_cast<int64_t>(needing.size());
    for (int64_t i = 0; i < needCount; ++i) {
        // Three misses in a row skip the remaining terms but do not end the run, which is still
        // marked finished below.
        if (misses >= failuresInARow)
            continue;
        if (Task::isCancelled())
            return Ending::stopped;
        progress({Phase::estimating, i, needCount});
        const std::optional<PopularityEstimator::Finding> finding =
            PopularityEstimator::find(needing[i], book);
        if (!finding) {
            ++misses;
            continue;
        }
        // A finding without a suggestion is an answer too: it is saved as an estimate with no
        // letters, place or typed text, and it resets the misses. Only an absent finding counts as
        // a miss.
        const PopularityEstimate estimate =
            finding->suggested()
                ? PopularityEstimate::made(finding->suggested()->letters, finding->suggested()->place,
                                           finding->suggested()->typed, today)
                : PopularityEstimate::made(std::nullopt, std::nullopt, std::nullopt, today);
        PopularityStore::savePopularityEstimate(*db, estimate, needing[i], market.store, country, now());
        misses = 0;
    }
    // From here on, another call for the same app, competitor, country and day returns
    // `alreadyToday`.
    TheirKeywordStore::finishTheirKeywordsRun(*db, appID, target.storeID, country, today, now());
    return Ending::finished;
}

}  // namespace

Ending run(const Target& target, const TrackedApp& yours, const Market& market,
           const std::shared_ptr<const QuorvelDatabase>& db,
           const std::shared_ptr<const SearchService>& search, Day today, const std::function<Instant()>& now,
           const Report& progress) {
    try {
        return runSteps(target, yours, market, db, search, today, now, progress);
    } catch (const CancellationError&) {
        // A stop that came while the store was asked: the request in flight is given up, which is
        // the stop the user asked for, not a failure.
        return Ending::stopped;
    }
}

}  // namespace quorvel::TheirKeywords
