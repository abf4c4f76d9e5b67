#pragma once
// The weekly opportunity scan's findings (keyword_opportunity, one row per app, market, week and term
// key), and the two read-outs the candidate finder takes from other tables: a market's saved
// autocomplete lists and the terms competitors rank for. Every operation throws the database's errors
// unchanged.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/BetterKeywords/BetterKeywords.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteRow;

namespace OpportunityStore {

struct MarketFound {
    Market market{};
    BetterKeywords::Found found{};

    bool operator==(const MarketFound&) const = default;
};

// Replaces the row of the same term key in the app, market and week.
void saveOpportunity(const QuorvelDatabase& db, const BetterKeywords::Found& found, int64_t appID,
                     const Market& market, Day week, Instant at);
// No saved row of the term is no error.
void setOpportunityPopularity(const QuorvelDatabase& db, int64_t popularity, bool estimated,
                              const std::string& term, int64_t appID, const Market& market, Day week);
// In the order they were saved.
std::vector<BetterKeywords::Found> opportunities(const QuorvelDatabase& db, int64_t appID,
                                                 const Market& market, Day week);
// The newest finding of each market and term key found on or after `since`, newest first.
std::vector<MarketFound> recentOpportunities(const QuorvelDatabase& db, int64_t appID, Day since);
// The week's findings of the app in every market, in saving order.
std::vector<MarketFound> scanRows(const QuorvelDatabase& db, int64_t appID, Day week);
// Removes the findings of every app of the weeks before `before`.
void pruneOpportunities(const QuorvelDatabase& db, Day before);
// Prefix -> its newest list saved from `since` on, under the market key.
std::map<std::string, std::vector<std::string>> suggestionLists(const QuorvelDatabase& db,
                                                                const std::string& market, Day since);
// Terms competitors rank for in the country, letter case ignored, most-shared first.
std::vector<BetterKeywords::CompetitorTerm> competitorSearches(const QuorvelDatabase& db, int64_t appID,
                                                               const std::string& country, Day since);
// The row decoder of the findings; throws StorageError::corrupt("opportunity day") for a bad found_on.
BetterKeywords::Found opportunity(const SQLiteRow& row);

}  // namespace OpportunityStore

}  // namespace quorvel
