#pragma once
// The weekly search for words that could serve the user's released apps better than the ones they
// track: up to 20 candidates per app and market each week, searched a little per background launch
// (its budget of searches), each find stored at once, then given a popularity (Apple's figure, else
// an estimate from the autocomplete). A week is marked done only by a launch that went through every
// app and market without being cut short; nothing is held between launches.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/BetterKeywords/BetterKeywords.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel {

struct AppleAdsClient;
class QuorvelDatabase;
struct SearchPage;
class SearchService;
struct TrackedApp;
struct TrackingRow;

namespace OpportunityScan {

inline constexpr int64_t searchesPerLaunch = 25;
inline constexpr int64_t candidatesPerMarket = 20;
inline constexpr int64_t marketsPerApp = 5;
inline constexpr std::string_view weekKey = "opportunities.week";

enum class Stop { budget, blocked, offline, unanswered, cancelled };

struct Report {
    int64_t searched = 0;      // searches answered with a result page
    int64_t popularities = 0;  // finds given a popularity
    bool weekDone = false;
    std::optional<Stop> stopped{};

    bool operator==(const Report&) const = default;
};

// Terms and a market -> Apple's popularity by term, or nothing.
using ApplePopularity = std::function<std::optional<std::map<std::string, int64_t>>(
    const std::vector<std::string>& terms, const Market& market)>;

// One launch's share of the week. Throws the database's errors (what was stored stays); a store that
// is offline, refusing or silent, the budget and a cancellation end it with a stop reason instead.
Report run(const std::shared_ptr<const QuorvelDatabase>& db,
           const std::shared_ptr<const SearchService>& search, Day today, Instant now,
           const ApplePopularity& apple, int64_t budget);

// The app's markets outside the Mac store, the one with more tracked terms first, then by country
// order and language.
std::vector<Market> markets(const TrackedApp& app, const std::vector<TrackingRow>& rows);
std::vector<Market> markets(const TrackedApp& app, const std::vector<const TrackingRow*>& rows);

// What one search showed for the candidate.
BetterKeywords::Found found(const BetterKeywords::Candidate& candidate, const SearchPage& page,
                            const TrackedApp& app, const Market& market, Day day);
// The source over Apple Ads of the scan week; a failing call answers nothing.
ApplePopularity applePopularity(AppleAdsClient client, Day today);

// The Sunday of the last complete Sunday-to-Saturday week before the day.
Day week(Day of);

// The store's search host opened or stopped its circuit on the day, or its record does not read.
bool searchHostTroubled(const QuorvelDatabase& db, Store store, Day day);

}  // namespace OpportunityScan

}  // namespace quorvel
