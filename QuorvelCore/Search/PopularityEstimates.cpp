/*
 * Keeps the tracked terms' estimates up to date and puts them into facts packs. `run` takes the
 * terms `due` selects, `fill` the words of one pack, and both go through the same steps: a shared
 * book per market from Books, a search by `lookFor`, a value from `estimateOf`, then a save. Both
 * count misses in a row and give up once the store seems not to answer. A term is looked up only
 * when Apple's number does not settle it and no fresh estimate is stored.
 */
#include "QuorvelCore/Search/PopularityEstimates.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"
#include "QuorvelCore/Search/FactsBuilder+Estimate.h"
#include "QuorvelCore/Search/PopularityEstimator.h"
#include "QuorvelCore/Search/SuggestionBook.h"

namespace quorvel::PopularityEstimates {

namespace {

// The search for the term, or nothing more to do when the task was cancelled meanwhile.
struct Looked {
    // Empty both when the store gave no usable answer and when the task was cancelled, so
    // `cancelled` has to be tested first; otherwise a cancellation would be counted as a miss.
    std::optional<PopularityEstimator::Finding> finding;
    bool cancelled = false;
};
// Turns a cancellation into a result, so that the callers can leave their loops and still return
// the count of what they saved. Other exceptions pass through.
Looked lookFor(std::string_view term, SuggestionBook& book) {
    try {
        return {PopularityEstimator::find(term, book), false};
    } catch (const CancellationError&) {
        return {std::nullopt, true};
    }
}

// One book per store and country, whose market is the first term's met there.
class Books {
  public:
    Books(std::shared_ptr<const QuorvelDatabase> db, std::shared_ptr<const SearchService> search, Day day,
          Instant now)
        : db_(std::move(db)), search_(std::move(search)), day_(day), now_(now) {}

    // Makes the book on first use and hands out the same one afterwards, so terms of one market
    // share the lists already read. The reference stays good as long as this object lives, since
    // no book is ever removed.
    SuggestionBook& of(const Market& market) {
        const std::string key = market.key();
        auto found = books_.find(key);
        if (found == books_.end())
            found =
                books_.emplace(key, std::make_unique<SuggestionBook>(db_, search_, market, day_, now_)).first;
        return *found->second;
    }

  private:
    std::shared_ptr<const QuorvelDatabase> db_;
    std::shared_ptr<const SearchService> search_;
    Day day_;
    Instant now_;
    std::map<std::string, std::unique_ptr<SuggestionBook>> books_;
};

// A finding without a suggestion means the store answered and lacks the term, which `made` turns
// into neverSuggested when given no letters and no place.
PopularityEstimate estimateOf(const PopularityEstimator::Finding& finding, Day today) {
    if (const auto* suggested = finding.suggested())
        return PopularityEstimate::made(suggested->letters, suggested->place, suggested->typed, today);
    return PopularityEstimate::made(std::nullopt, std::nullopt, std::nullopt, today);
}

}  // namespace

// Tests whether Apple's number is present, not how large it is: an Apple figure of 0 wins over an
// estimate of 95.
std::optional<PopularityFigure> figureOf(std::optional<int64_t> apple,
                                         const std::optional<PopularityEstimate>& estimate) {
    if (apple)
        return PopularityFigure{*apple};
    if (estimate)
        return PopularityFigure{*estimate};
    return std::nullopt;
}

// Apple's number is checked first because it settles the matter whatever the estimate's age; the
// estimate is then not even read.
bool isDue(std::string_view term, const Market& market, const QuorvelDatabase& db, Day today) {
    if (PopularityFigure::applesFigureCounts(market.store) &&
        PopularityStore::popularity(db, term, market.country))
        return false;
    const std::optional<PopularityEstimate> stored =
        PopularityStore::popularityEstimate(db, term, market.store, market.country);
    return !stored || !stored->isFresh(today);
}

std::vector<DueTerm> due(const QuorvelDatabase& db, Day today) {
    std::vector<TrackingRow> rows = db.trackings();
    // Mac has no autocomplete to ask, so its rows would stay due on every run and use up the
    // limit.
    std::erase_if(rows, [](const TrackingRow& row) { return row.phrase.market.store == Store::mac; });
    auto marketText = [](const Market& market) {
        return std::string(storedValue(market.store)) + ":" + market.country;
    };
    // Sorting brings each market's terms together and decides which spelling stands for a term key
    // below: the one whose text sorts first.
    std::stable_sort(rows.begin(), rows.end(), [&](const TrackingRow& a, const TrackingRow& b) {
        return std::forward_as_tuple(marketText(a.phrase.market), a.phrase.text) <
               std::forward_as_tuple(marketText(b.phrase.market), b.phrase.text);
    });
    std::set<std::tuple<Store, std::string, std::string>> met;
    std::vector<DueTerm> result;
    for (const TrackingRow& row : rows) {
        const Market& market = row.phrase.market;
        // Estimates are stored by term key, so "Photo" and "photo" in one market would be the same
        // work twice. The key is noted before the due check, so a second spelling is skipped even
        // when the first was not due.
        if (!met.emplace(market.store, market.country, PopularityEstimate::termKey(row.phrase.text)).second)
            continue;
        if (isDue(row.phrase.text, market, db, today))
            result.push_back({row.phrase.text, market});
    }
    return result;
}

int64_t run(const std::shared_ptr<const QuorvelDatabase>& db,
            const std::shared_ptr<const SearchService>& search, Day today, Instant now, int64_t limit) {
    // A negative limit must not get past here: converted to size_t for the resize below, it would
    // become a huge size.
    if (limit <= 0)
        return 0;
    std::vector<DueTerm> items = due(*db, today);
    // The cut follows the order of `due`. Terms saved today are fresh on the next run, which lets
    // later ones move up.
    if (static_cast<int64_t>(items.size()) > limit)
        items.resize(static_cast<size_t>(limit));
    Books books(db, search, today, now);
    int64_t count = 0;
    int64_t misses = 0;
    for (const DueTerm& item : items) {
        if (Task::isCancelled())
            break;
        SuggestionBook& book = books.of(item.market);
        const auto [finding, cancelled] = lookFor(item.term, book);
        if (cancelled)
            break;
        if (!finding) {
            // Only misses in a row count, as a save sets them back to 0. With missesToStop at 3,
            // two misses, a save and two more misses go on; a third in a row ends the run.
            if (++misses >= missesToStop)
                break;
            continue;
        }
        // A failed save throws out of the run. Terms saved earlier stay in the database, though
        // their count is not returned.
        PopularityStore::savePopularityEstimate(*db, estimateOf(*finding, today), item.term,
                                                book.market().store, book.market().country, now);
        ++count;
        misses = 0;
    }
    return count;
}

int64_t fill(FactsPack& pack, const TrackedApp& app, const std::shared_ptr<const QuorvelDatabase>& db,
             const std::shared_ptr<const SearchService>& search, Day today, Instant now, int64_t limit) {
    if (pack.store == Store::mac || !app.id)
        return 0;
    // The pack's words carry a phrase id but no market, so the app's tracked phrases supply it.
    std::map<int64_t, Market> markets;
    try {
        for (const TrackingRow& row : db->trackings())
            if (row.app.id == app.id && row.phrase.id)
                markets.insert_or_assign(*row.phrase.id, row.phrase.market);
    } catch (const CancellationError&) {
        // Caught ahead of Error so that a cancellation reaches the caller instead of looking like
        // a database that could not be read.
        throw;
    } catch (const Error&) {
        return 0;
    }
    Books books(db, search, today, now);
    int64_t done = 0;
    int64_t misses = 0;
    for (FactWord& word : pack.words) {
        // Tested before each word, so a limit of zero or less adds nothing.
        if (done >= limit || Task::isCancelled())
            break;
        // The skips from here to the search leave `misses` alone, since the store was not asked.
        if (word.popularity || word.estimate)
            continue;
        const auto market = markets.find(word.id);
        if (market == markets.end())
            continue;
        const Market& where = market->second;
        try {
            // The pack may have been built without a figure the database holds, so both kinds are
            // checked again before a search is spent on the word.
            if (PopularityFigure::applesFigureCounts(where.store) &&
                PopularityStore::popularity(*db, word.text, where.country))
                continue;
            const std::optional<PopularityEstimate> stored =
                PopularityStore::popularityEstimate(*db, word.text, where.store, where.country);
            if (stored && stored->isFresh(today))
                continue;
        } catch (const CancellationError&) {
            throw;
        } catch (const Error&) {
            continue;
        }
        SuggestionBook& book = books.of(where);
        const auto [finding, cancelled] = lookFor(word.text, book);
        if (cancelled)
            break;
        if (!finding) {
            if (++misses >= missesToStop)
                break;
            continue;
        }
        const PopularityEstimate made = estimateOf(*finding, today);
        try {
            PopularityStore::savePopularityEstimate(*db, made, word.text, book.market().store,
                                                    book.market().country, now);
        } catch (const CancellationError&) {
            throw;
        } catch (const Error&) {
            // A failed save shares the counter with missing answers, so a database that refuses
            // every write ends the loop too. The word is left without an estimate, and the pack
            // never shows one that was not stored.
            if (++misses >= missesToStop)
                break;
            continue;
        }
        ++done;
        misses = 0;
        // The pack is changed only after the save, and the word's reading, where there is one,
        // gets the same estimate so that the two agree.
        word.estimate = FactsBuilder::estimate(made);
        if (word.reading)
            word.reading->estimate = made;
    }
    return done;
}

std::optional<PopularityFigure> figure(std::string_view term, const Market& market,
                                       const QuorvelDatabase& db) {
    // The list has one entry, so the result has exactly one slot and front() is valid even when no
    // figure was found.
    return figures({FigureAsked{term, &market}}, db).front();
}

std::vector<std::optional<PopularityFigure>> figures(const std::vector<FigureAsked>& asked,
                                                     const QuorvelDatabase& db) {
    std::vector<std::optional<PopularityFigure>> result(asked.size());
    std::vector<PopularityStore::TermIn> apple;
    std::vector<size_t> appleAt;
    for (size_t i = 0; i < asked.size(); ++i)
        if (PopularityFigure::applesFigureCounts(asked[i].market->store)) {
            apple.push_back({asked[i].term, asked[i].market->country});
            appleAt.push_back(i);
        }
    // With no term Apple could have a number for, this read is skipped altogether.
    if (!apple.empty()) {
        const std::vector<std::optional<int64_t>> found = PopularityStore::popularities(db, apple);
        for (size_t j = 0; j < found.size(); ++j)
            if (found[j])
                result[appleAt[j]].emplace().figure = *found[j];
    }
    // The rest by store: an estimate is kept per store.
    std::map<Store, std::vector<size_t>> byStore;
    for (size_t i = 0; i < asked.size(); ++i)
        if (!result[i])
            byStore[asked[i].market->store].push_back(i);
    for (const auto& [store, indexes] : byStore) {
        std::vector<PopularityStore::TermIn> terms;
        for (size_t i : indexes)
            terms.push_back({asked[i].term, asked[i].market->country});
        // The answers are matched by position: found[j] belongs to terms[j], whose question stood
        // at indexes[j].
        std::vector<std::optional<PopularityEstimate>> found =
            PopularityStore::popularityEstimates(db, store, terms);
        for (size_t j = 0; j < found.size(); ++j)
            if (found[j])
                result[indexes[j]].emplace().figure.emplace<PopularityEstimate>(std::move(*found[j]));
    }
    return result;
}

std::optional<PopularityEstimate> estimate(std::string_view term, SuggestionBook& book,
                                           const QuorvelDatabase& db, Day today, Instant now) {
    const std::optional<PopularityEstimator::Finding> finding = PopularityEstimator::find(term, book);
    if (!finding)
        return std::nullopt;
    PopularityEstimate made = PopularityEstimate::made(std::nullopt, std::nullopt, std::nullopt, today);
    if (const auto* suggested = finding->suggested())
        made = PopularityEstimate::made(suggested->letters, suggested->place, suggested->typed, today);
    PopularityStore::savePopularityEstimate(db, made, term, book.market().store, book.market().country, now);
    return made;
}

}  // namespace quorvel::PopularityEstimates
