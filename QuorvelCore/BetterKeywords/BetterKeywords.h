#pragma once
// Better keywords for the user's own apps: the candidate terms the weekly scan searches, the app's own
// yardstick in a market (its tracked keywords' figures), the judging of what the scan found against
// it, and the state of the weekly search. Everything only reads the database and holds no state.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/BetterKeywords/BetterKeywordReading.h"
#include "QuorvelCore/BetterKeywords/BetterKeywordsFound.h"
#include "QuorvelCore/BetterKeywords/BetterKeywordsWeek.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

class QuorvelDatabase;
struct SearchEntry;
struct TrackedApp;
struct TrackingRow;

namespace BetterKeywords {

inline constexpr int64_t fewestTracked = 3;
inline constexpr int64_t rankedWithin = 30;
inline constexpr int64_t shownDays = 14;
inline constexpr int64_t cardsPerApp = 5;

struct Candidate {
    std::string term{};  // collapsed, lower-cased, in the form first met
    Source source = Source::suggested;
    int64_t score = 0;

    bool operator==(const Candidate&) const = default;
};

// The figures of an app's tracked keywords in one market, each keyword text once.
struct Baseline {
    std::vector<int64_t> apple{};
    std::vector<int64_t> estimated{};
    std::vector<int64_t> difficulty{};

    bool operator==(const Baseline&) const = default;
};

struct CompetitorTerm {
    std::string term{};
    int64_t apps = 0;

    bool operator==(const CompetitorTerm&) const = default;
};

// The stored results of a phrase, in rank order.
using TopSource = std::function<std::vector<SearchEntry>(int64_t phraseID)>;

// The collapsed text (white space runs as one space, trimmed) folded without case or accents.
std::string key(std::string_view text);

// At most `limit` candidates for the app in the market, best first. Throws the database's error.
std::vector<Candidate> candidates(const QuorvelDatabase& db, const TrackedApp& app, const Market& market,
                                  const std::vector<TrackedApp>& apps,
                                  const std::vector<TrackingRow>& trackings, Day today, int64_t limit);
// The scoring over gathered sources; each top app is its name and subtitle.
std::vector<Candidate> candidates(const std::vector<CompetitorTerm>& competitors,
                                  const std::vector<std::vector<std::string>>& suggested,
                                  const std::vector<std::vector<std::optional<std::string>>>& tops,
                                  const std::set<std::string>& excluded, const std::set<std::string>& brands,
                                  int64_t limit);
// Brand words in key form: one-word short names of competitors and of the user's apps, less the words
// some competitor uses as ordinary words.
std::set<std::string> brands(const TrackedApp& app, const std::vector<TrackedApp>& apps,
                             const std::vector<std::vector<std::optional<std::string>>>& tops);
// Today's stored results of the phrase, else yesterday's. Throws the database's error.
std::vector<SearchEntry> top(const QuorvelDatabase& db, int64_t phraseID, Day today);
// top() of each of the phrases, read at once; a phrase with neither list is absent. Throws the
// database's error.
std::map<int64_t, std::vector<SearchEntry>> tops(const QuorvelDatabase& db,
                                                 const std::vector<int64_t>& phraseIDs, Day today);
// What tops() read, as a TopSource: a phrase it holds no list of has an empty one. `read` outlives it.
TopSource topsRead(const std::map<int64_t, std::vector<SearchEntry>>& read);
// The rows' figures in the market. Throws the database's error and what `top` throws.
Baseline baseline(const QuorvelDatabase& db, const Market& market, const std::vector<TrackingRow>& rows,
                  const TopSource& top);
// baseline() in its parts: each tracked text of the market once, in row order (pointers into
// `rows`); their popularities; their difficulties. A text's figures are its own, so the parts may
// be read over some of the texts at a time. Throw as baseline() does.
std::vector<const TrackingRow*> marketTexts(const Market& market, const std::vector<TrackingRow>& rows);
// The same over views of rows held elsewhere.
std::vector<const TrackingRow*> marketTexts(const Market& market,
                                            const std::vector<const TrackingRow*>& rows);
// Views of the rows, in their order.
std::vector<const TrackingRow*> rowViews(const std::vector<TrackingRow>& rows);
void readPopularities(const QuorvelDatabase& db, const std::vector<const TrackingRow*>& texts,
                      Baseline& into);
void readDifficulties(const QuorvelDatabase& db, const Market& market,
                      const std::vector<const TrackingRow*>& texts, const TopSource& top, Baseline& into);
// Nothing for fewer than fewestTracked values.
std::optional<double> median(std::vector<int64_t> values);

// The reading of a finding that beats the baseline or already ranks; nothing otherwise.
std::optional<BetterKeywordReading::Market> judge(const Found& found, const std::string& country,
                                                  const Baseline& baseline);
// Smaller is better, compared element by element: minus the flags held, the rank (1000 without), minus
// the popularity.
std::vector<double> order(const BetterKeywordReading::Market& market);

// The markets the weekly search looks at for the app (its first marketsPerApp), with the app's rows of
// its store tracked by `today`: views of `trackings`, which outlive them (a power user's app has tens
// of thousands).
struct SearchedMarkets {
    std::vector<const TrackingRow*> rows;
    std::vector<Market> markets;
};
SearchedMarkets searchedMarkets(const TrackedApp& app, const std::vector<TrackingRow>& trackings, Day today);
SearchedMarkets searchedMarkets(const TrackedApp& app, const std::vector<const TrackingRow*>& trackings,
                                Day today);

// The app's weekly search state; nothing for an app that is not the user's, not released, on Mac or
// without id. `reasons` fills the countries with too few figures. Throws the database's error.
std::optional<Week> week(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                         const std::set<int64_t>& unreleased, const std::vector<TrackingRow>& trackings,
                         bool reasons);
// The same over views of the app's rows.
std::optional<Week> week(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                         const std::set<int64_t>& unreleased,
                         const std::vector<const TrackingRow*>& trackings, bool reasons);
// The answered findings of the app in the store's markets in that week. Throws the database's error.
std::optional<Week::Searches> searches(const QuorvelDatabase& db, int64_t appID, Store store, Day week);

}  // namespace BetterKeywords

}  // namespace quorvel
