/*
 * Stores chart readings and gives them back as records for one app over a range of days, or as a
 * set of keys telling what a day already holds. A list of readings is saved inside one write with
 * one prepared statement.
 */
#include "QuorvelCore/Database/ChartStore.h"

#include <string_view>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Records/AppStore/ChartRank.h"

namespace quorvel {

namespace {

// OR REPLACE removes the row that conflicts on a unique key and inserts the new one, so a later
// reading takes over every column, even when its rank is null and the earlier one had a place.
constexpr std::string_view saveChartRankSQL =
    "INSERT OR REPLACE INTO chart_rank (day, app_id, country, chart, genre, genre_name, rank, listed, "
    "read_at)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

}  // namespace

void ChartStore::saveChartRanks(const QuorvelDatabase& db, const std::vector<ChartRank>& ranks) {
    if (ranks.empty())
        return;
    db.write([&](SQLiteConnection& connection) {
        SQLiteStatement insert = connection.prepare(saveChartRankSQL);
        for (const ChartRank& rank : ranks) {
            // Clears the previous run, without which SQLite would refuse the new bindings.
            insert.reset();
            insert.bindAll(rank.day.string(), rank.appID, rank.country, storedValue(rank.chart), rank.genre,
                           rank.genreName, rank.rank, rank.listed, databaseStamp(rank.readAt));
            insert.run();
        }
    });
}

std::vector<ChartRank> ChartStore::chartRanks(const QuorvelDatabase& db, int64_t appID, Day from, Day to) {
    // Day texts order as the days do, so the text comparison is a day range.
    return db.read([&](SQLiteConnection& connection) {
        std::vector<ChartRank> ranks;
        connection
            .query(
                "SELECT * FROM chart_rank WHERE app_id = ? AND day >= ? AND day <= ? ORDER BY day, country, "
                "chart",
                appID, from.string(), to.string())
            .forEach([&](const SQLiteRow& row) { ranks.push_back(RecordRows::chartRank(row)); });
        return ranks;
    });
}

// Each key joins app id, country and chart with bars, so app 42 in "us" gives "42|us|" followed by
// the chart's stored text. The genre is not part of it, so rows differing only there share a key;
// rows with a null rank are included.
std::set<std::string> ChartStore::chartsRead(const QuorvelDatabase& db, Day day) {
    return db.read([&](SQLiteConnection& connection) {
        std::set<std::string> read;
        connection.query("SELECT app_id, country, chart FROM chart_rank WHERE day = ?", day.string())
            .forEach([&](const SQLiteRow& row) {
                // Columns are read by position here, so the indexes must follow the order of the
                // SELECT list.
                read.insert(std::to_string(row.int64(0)) + "|" + row.text(1) + "|" + row.text(2));
            });
        return read;
    });
}

}  // namespace quorvel
