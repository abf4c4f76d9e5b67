/*
 * Carries one niche through a day's run: charts and suggestions give the phrases, each phrase is
 * searched, and those with enough facts are scored. Results are written as they come, so a run
 * taken up again on the same day goes on from what is stored. Each step answers an ending to stop
 * with, or nothing to let the next step start. An ending reached by a step is stored with the run
 * before it is returned.
 */
#include "QuorvelCore/Catalogue/NicheFinder.h"

#include <algorithm>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/NicheStore.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Search/PopularityEstimator.h"
#include "QuorvelCore/Search/SearchService.h"
#include "QuorvelCore/Search/SuggestionBook.h"
#include "QuorvelCore/Web/CircuitStore.h"
#include "QuorvelCore/Web/Fetcher.h"

namespace quorvel {

namespace {

using Ending = NicheFinder::Ending;
using Phase = NicheFinder::Phase;
using Progress = NicheFinder::Progress;

// Searches failed in a row that end a run as unanswered.
constexpr int64_t failuresInARow = 3;

// A key passes when nothing is stored for it today, or its record shows no opening and no stop. A
// record that does not read does not pass.
bool circuitsAllow(const std::shared_ptr<QuorvelDatabase>& db, const NicheFinder::Niche& niche, Day day) {
    DatabaseCircuitStore store(db);
    for (const std::string& key : NicheFinder::circuits(niche)) {
        std::optional<HostDayState> state;
        try {
            state = store.load(key, day);
        } catch (const JSONError&) {
            return false;
        } catch (const DecodingError&) {
            return false;
        }
        if (state && (state->stopped || state->openings != 0))
            return false;
    }
    return true;
}

// A known popularity: Apple's figure where the store has one, else a fresh estimate.
struct Figure {
    int64_t value = 0;
    bool estimated = false;
};

// Answers from the database alone, without asking a store. An estimate that is no longer fresh
// counts as unknown.
std::optional<Figure> knownFigure(const QuorvelDatabase& db, const std::string& term, const Market& market,
                                  Day today) {
    if (PopularityFigure::applesFigureCounts(market.store))
        if (std::optional<int64_t> apple = PopularityStore::popularity(db, term, market.country))
            return Figure{*apple, false};
    const std::optional<PopularityEstimate> estimate =
        PopularityStore::popularityEstimate(db, term, market.store, market.country);
    if (estimate && estimate->isFresh(today))
        return Figure{estimate->value, true};
    return std::nullopt;
}

// One run from start to end. It keeps references to the finder, the niche and the progress
// callback, so it must not outlive the call that made it.
class Work {
  public:
    Work(const NicheFinder& finder, const NicheFinder::Niche& niche, Day today,
         const NicheFinder::ProgressReport& progress)
        : finder_(finder), db_(*finder.db), niche_(niche), today_(today), progress_(progress) {}

    Ending run() {
        // Asked before the run is looked up or started, so a blocked day leaves the stored runs as
        // they were.
        if (!circuitsAllow(finder_.db, niche_, today_))
            return Ending::blocked;
        const std::optional<NicheFinder::Run> last = NicheStore::lastNicheRun(db_, niche_);
        // A niche has one run a day: a finished one is not repeated, an unfinished one is
        // reopened, and a run of an earlier day gives way to a new one.
        if (last && last->day == today_) {
            if (last->finished())
                return Ending::finished;
            NicheStore::reopenNicheRun(db_, last->id);
            run_ = *last;
        } else {
            run_ = NicheStore::startNicheRun(db_, niche_, today_, finder_.now());
        }
        // Entered only once `run_` is set, because storing the ending needs its id.
        try {
            return steps();
        } catch (const CancellationError&) {
            // A service gave up on the cancelled task: the run ends as any cancelled run does.
            return end(Ending::stopped);
        }
    }

  private:
    Ending steps() {
        // One book serves both the suggestions for the seeds and the later estimates.
        SuggestionBook book(finder_.db, finder_.search, niche_.market, today_, finder_.now());
        std::map<std::string, AppStoreCharts::Entry> chart;
        // A run that already has its app count has its phrases stored too, so the charts are not
        // read again. `chart` then stays empty, and names and icons come from the search page and
        // the database alone.
        if (!run_.apps) {
            if (std::optional<Ending> ended = candidates(book, chart))
                return end(*ended);
        }
        if (std::optional<Ending> ended = searches(chart))
            return end(*ended);
        if (std::optional<Ending> ended = scores(book))
            return end(*ended);
        return end(Ending::finished);
    }

    // Reads the charts and stores the run's phrases.
    std::optional<Ending> candidates(SuggestionBook& book,
                                     std::map<std::string, AppStoreCharts::Entry>& chart) {
        const NicheFinder::ChartsRead read = finder_.readCharts(niche_, progress_);
        if (read.ended)
            return read.ended;
        for (const AppStoreCharts::Entry& entry : read.entries)
            chart.try_emplace(entry.id, entry);
        const std::vector<NicheFinder::Candidate> kept = NicheFinder::terms(read.entries).kept;
        // Only the first kept terms, the strongest in the sort order of `terms`, are used to ask
        // for suggestions.
        const size_t seeds =
            std::min<size_t>(kept.size(), static_cast<size_t>(NicheFinder::suggestionsPerRun));
        std::vector<std::vector<std::string>> lists;
        for (size_t i = 0; i < seeds; ++i) {
            if (Task::isCancelled())
                return Ending::stopped;
            // The seeds carry on the count of the chart phase from 2: with 5 seeds it goes from 2
            // of 7 to 6 of 7.
            report(Phase::readingCharts, 2 + static_cast<int64_t>(i), 2 + static_cast<int64_t>(seeds));
            // A seed without a list is left out and does not end the run.
            if (std::optional<std::vector<std::string>> list = book.terms(kept[i].term))
                lists.push_back(std::move(*list));
        }
        // Must come before saving: a cancelled book may have left lists out, and once phrases are
        // stored, a reopened run would not gather them again.
        if (Task::isCancelled())
            return Ending::stopped;
        NicheStore::saveNicheCandidates(
            db_, NicheFinder::candidates(kept, lists, read.entries, NicheFinder::searchesPerRun), run_.id,
            static_cast<int64_t>(read.entries.size()));
        return std::nullopt;
    }

    std::optional<Ending> searches(const std::map<std::string, AppStoreCharts::Entry>& chart) {
        const std::vector<NicheFinder::Phrase> phrases = NicheStore::nichePhrasesInOrder(db_, run_.id);
        // Phrases searched before a reopening count as done: with 12 of 30 searched, the first
        // report says 12 of 30.
        int64_t attempted =
            std::count_if(phrases.begin(), phrases.end(),
                          [](const NicheFinder::Phrase& phrase) { return phrase.searched(); });
        int64_t failed = 0;
        for (const NicheFinder::Phrase& phrase : phrases) {
            if (phrase.searched())
                continue;
            if (Task::isCancelled())
                return Ending::stopped;
            report(Phase::searching, attempted, static_cast<int64_t>(phrases.size()));
            ++attempted;
            const SearchResult result = finder_.search->search(phrase.term, niche_.market);
            if (const SearchResult::Page* page = result.get<SearchResult::Page>()) {
                auto [top, facts] = finder_.reading(page->page, chart, niche_.market);
                // Stored at once, so a run that stops at the next phrase keeps this one. A
                // corrected spelling is saved too, without apps or facts.
                NicheStore::saveNicheSearch(db_, run_.id, phrase.ordinal, page->page.spellCorrection, top,
                                            facts, finder_.now());
                // Only failures in a row count: two failures, a page and another failure leave the
                // count at 1.
                failed = 0;
                continue;
            }
            const SearchResult::Failed* failure = result.get<SearchResult::Failed>();
            if (failure && failure->reason == FailureReason::blocked)
                return Ending::blocked;
            // A result that is neither a page nor a failure ends the run in the same way as being
            // offline.
            if (!failure || failure->reason == FailureReason::offline)
                return Ending::offline;
            // A cancelled search can come back as a plain failure, so this is asked before the
            // failure is counted.
            if (Task::isCancelled())
                return Ending::stopped;
            // The third failure in a row ends the run. Before that, the failed phrase stays
            // unsearched and the loop moves on.
            if (++failed == failuresInARow)
                return Ending::unanswered;
        }
        return std::nullopt;
    }

    std::optional<Ending> scores(SuggestionBook& book) {
        std::vector<NicheFinder::Phrase> order;
        // Takes the phrases that still lack a score, which is what lets a reopened run skip the
        // ones already done. App names and phrases without a median rating count are not scored.
        for (NicheFinder::Phrase& phrase : NicheStore::nichePhrasesInOrder(db_, run_.id))
            if (!phrase.score && phrase.facts && phrase.facts->medianRatings && !phrase.isAppName())
                order.push_back(std::move(phrase));
        // The easiest phrases come first, so a run cut short has scored those. Equal difficulties
        // keep their stored order. Reading the difficulty without a check relies on the median
        // asked for above.
        std::stable_sort(order.begin(), order.end(),
                         [](const NicheFinder::Phrase& a, const NicheFinder::Phrase& b) {
                             return *a.facts->difficulty() < *b.facts->difficulty();
                         });
        const Market& market = niche_.market;
        for (size_t i = 0; i < order.size(); ++i) {
            const NicheFinder::Phrase& phrase = order[i];
            const std::optional<Figure> figure = knownFigure(db_, phrase.term, market, today_);
            const int64_t difficulty = *phrase.facts->difficulty();
            const int64_t withinReach = phrase.facts->withinReach();
            // Nothing can lift such a phrase above 0: no estimate is worth asking for.
            if (difficulty == 100 && withinReach == 0) {
                // Difficulty 100 with no app within reach makes the factor in `score` 800 - 800 +
                // 0 = 0, so even popularity 100 gives 500 / 1000 = 0. A known figure is still
                // stored beside the score.
                NicheStore::saveNichePopularity(
                    db_, run_.id, phrase.ordinal,
                    figure ? std::optional<int64_t>(figure->value) : std::nullopt,
                    figure ? std::optional<bool>(figure->estimated) : std::nullopt, 0);
                continue;
            }
            // A known figure needs no request, so it is used without a cancellation check or a
            // progress report.
            if (figure) {
                NicheStore::saveNichePopularity(db_, run_.id, phrase.ordinal, figure->value,
                                                figure->estimated,
                                                NicheFinder::score(figure->value, difficulty, withinReach));
                continue;
            }
            if (Task::isCancelled())
                return Ending::stopped;
            report(Phase::estimating, static_cast<int64_t>(i), static_cast<int64_t>(order.size()));
            // Taken before the asking, so the estimate carries the time its search began.
            const Instant at = finder_.now();
            const std::optional<PopularityEstimator::Finding> finding =
                PopularityEstimator::find(phrase.term, book);
            // Nothing is saved here, so the phrase keeps no score and is picked again when the run
            // is reopened.
            if (!finding)
                return Task::isCancelled() ? Ending::stopped : Ending::unanswered;
            const PopularityEstimator::Finding::Suggested* suggested = finding->suggested();
            // A finding without a suggestion is an answer as well: it becomes an estimate made
            // from no letters, place or typed text.
            const PopularityEstimate estimate =
                suggested
                    ? PopularityEstimate::made(suggested->letters, suggested->place, suggested->typed, today_)
                    : PopularityEstimate::made(std::nullopt, std::nullopt, std::nullopt, today_);
            // Saved under the term and market, not the run, so `knownFigure` can find it for other
            // niches while it is fresh.
            PopularityStore::savePopularityEstimate(db_, estimate, phrase.term, market.store, market.country,
                                                    at);
            NicheStore::saveNichePopularity(db_, run_.id, phrase.ordinal, estimate.value, true,
                                            NicheFinder::score(estimate.value, difficulty, withinReach));
        }
        return std::nullopt;
    }

    void report(Phase phase, int64_t done, int64_t total) {
        if (progress_)
            progress_(Progress{phase, done, total});
    }

    // Stores the ending and hands it back, so callers can return it in one step.
    Ending end(Ending ending) {
        NicheStore::endNicheRun(db_, run_.id, NicheFinder::end(ending), finder_.now());
        return ending;
    }

    const NicheFinder& finder_;
    const QuorvelDatabase& db_;
    const NicheFinder::Niche& niche_;
    const Day today_;
    const NicheFinder::ProgressReport& progress_;
    // Empty until `run` fills it with today's stored or new run; the steps write under its id.
    NicheFinder::Run run_{};
};

}  // namespace

NicheFinder::Ending NicheFinder::run(const Niche& niche, Day today, const ProgressReport& progress) const {
    // The interactive flag holds for everything the run does inside this call, and the `Work`
    // object lives only as long as the call.
    return Fetcher::interactive.withValue(true, [&] { return Work(*this, niche, today, progress).run(); });
}

}  // namespace quorvel
