#pragma once
// App Store search traffic of the user's own apps (table search_traffic), read from the analytics
// reports. Every operation throws the database's errors unchanged.
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleReport.h"
#include "QuorvelCore/Records/DeveloperAccounts/SearchTraffic.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;

namespace SearchTrafficStore {

// Stores the counts of one report instance in one write. Each day of `covering` (without it, each
// day of the counts), earliest first, is replaced whole for the report's own metrics by the day's
// counts, unless a later processing date of the report is stored for it, which leaves the day as
// it is. Counts of other days or of the other report's metrics are not written.
void saveSearchTraffic(const QuorvelDatabase& db, int64_t appID, AppleReport report,
                       const std::vector<SearchTrafficCount>& counts,
                       const std::optional<std::set<Day>>& covering, Day processingDate);
// The same, inside the caller's write.
void saveSearchTraffic(SQLiteConnection& connection, int64_t appID, AppleReport report,
                       const std::vector<SearchTrafficCount>& counts,
                       const std::optional<std::set<Day>>& covering, Day processingDate);
// One total per day over all territories, earliest first; stored days or metrics that do not read
// are skipped.
std::vector<SearchTrafficTotal> searchTraffic(const QuorvelDatabase& db, int64_t appID);

}  // namespace SearchTrafficStore

}  // namespace quorvel
