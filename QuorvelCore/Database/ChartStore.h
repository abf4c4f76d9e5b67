#pragma once
// The apps' places in the store charts per day (table chart_rank). Every operation throws the
// database's errors unchanged.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;
struct ChartRank;

namespace ChartStore {

// The ranks in one write, each replacing whole a row of the same day, app, country and chart (a
// later one of the list wins); an empty list opens no write.
void saveChartRanks(const QuorvelDatabase& db, const std::vector<ChartRank>& ranks);
// The app's ranks from `from` through `to` (inclusive), by day, country and stored chart name.
// Throws StorageError::corrupt("chart_rank") for a stored day or chart that does not read.
std::vector<ChartRank> chartRanks(const QuorvelDatabase& db, int64_t appID, Day from, Day to);
// The day's read charts as "<app id>|<country>|<stored chart name>", the chart as stored.
std::set<std::string> chartsRead(const QuorvelDatabase& db, Day day);

}  // namespace ChartStore

}  // namespace quorvel
