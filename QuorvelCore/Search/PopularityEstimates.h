#pragma once
// The daily popularity estimates of the tracked terms: which terms are due (no estimate yet, or one
// older than its lifetime, and no Apple figure where Apple has one), the run over them that the
// agent's chores make, the filling of an AI facts pack, and the one figure a row shows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"

namespace quorvel {

struct FactsPack;
class QuorvelDatabase;
class SearchService;
class SuggestionBook;
struct TrackedApp;

namespace PopularityEstimates {

// The terms one daily run takes.
inline constexpr int64_t perRun = 40;
// Store answers missing in a row after which a run or a filling stops: the store is not answering.
inline constexpr int64_t missesToStop = 3;

// Apple's stored popularity for App Store and iPad markets; otherwise (and always on Mac and Google
// Play) the newest stored estimate, whatever its age; nothing when neither is stored. Throws the
// database's error.
std::optional<PopularityFigure> figure(std::string_view term, const Market& market,
                                       const QuorvelDatabase& db);
// figure() of each (term, market), in the order asked, with one read per kind of figure.
struct FigureAsked {
    std::string_view term;
    const Market* market;
};
std::vector<std::optional<PopularityFigure>> figures(const std::vector<FigureAsked>& asked,
                                                     const QuorvelDatabase& db);

// Finds the term in the book and keeps the estimate it gives for the book's store and country under
// `today` (a term never suggested is worth neverSuggested). Nothing, and nothing kept, when the store
// gave no usable answer. Throws what keeping the estimate throws.
std::optional<PopularityEstimate> estimate(std::string_view term, SuggestionBook& book,
                                           const QuorvelDatabase& db, Day today, Instant now);

// Apple's figure when there is one (whatever the estimate, zero included), else the estimate, else
// nothing.
std::optional<PopularityFigure> figureOf(std::optional<int64_t> apple,
                                         const std::optional<PopularityEstimate>& estimate);

struct DueTerm {
    std::string term{};
    Market market{};

    bool operator==(const DueTerm&) const = default;
};

// The tracked terms due for an estimate, Mac ones left out, each store, country and term key once
// (the phrase that sorts first), ordered by store and country, then by text. Throws the database's
// error.
std::vector<DueTerm> due(const QuorvelDatabase& db, Day today);
// Due when Apple has no figure for it (App Store and iPad) and no fresh estimate is stored. Excludes
// no store. Throws the database's error.
bool isDue(std::string_view term, const Market& market, const QuorvelDatabase& db, Day today);

// Estimates at most `limit` due terms, one after another, one suggestion book per store and
// country; stops after missesToStop terms in a row without a store answer, and before the next term
// once the task is cancelled. Answers the estimates saved; throws when reading the due terms or
// saving an estimate fails (those saved before stay).
int64_t run(const std::shared_ptr<const QuorvelDatabase>& db,
            const std::shared_ptr<const SearchService>& search, Day today, Instant now, int64_t limit);

// Adds estimates to the pack's words that have neither Apple's figure nor an estimate, at most
// `limit`, for the app's tracked phrases; a read error skips the word, a failed save counts as a
// miss. Answers the estimates added; never throws (but for a cancellation, which only ends it).
int64_t fill(FactsPack& pack, const TrackedApp& app, const std::shared_ptr<const QuorvelDatabase>& db,
             const std::shared_ptr<const SearchService>& search, Day today, Instant now, int64_t limit);

}  // namespace PopularityEstimates

}  // namespace quorvel
