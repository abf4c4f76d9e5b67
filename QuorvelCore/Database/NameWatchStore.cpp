/*
 * Keeps the results of a name search per day, market, app and term, and reads an app's results
 * back over a range of days. keepNameSearch replaces one search's whole set in a single write, and
 * nameResults rebuilds a NameResult from each row.
 */
#include "QuorvelCore/Database/NameWatchStore.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/Measurement/NameResult.h"

namespace quorvel {

namespace {

constexpr std::string_view insertSQL =
    "INSERT OR REPLACE INTO name_watch (day, market, app_id, term, attempt, rank, store_id, name, is_self)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The name is the one column that may be absent. A day that does not parse throws out of the read,
// so one bad row fails the whole range.
NameResult nameResult(const SQLiteRow& row) {
    const std::string dayText = RowDecoding::required<std::string>(row, "day");
    const std::optional<Day> day = Day::parse(dayText);
    if (!day)
        throw StorageError::corrupt("name_watch");
    return NameResult{*day,
                      RowDecoding::required<std::string>(row, "market"),
                      RowDecoding::required<int64_t>(row, "app_id"),
                      RowDecoding::required<std::string>(row, "term"),
                      RowDecoding::required<int64_t>(row, "attempt"),
                      RowDecoding::required<int64_t>(row, "rank"),
                      RowDecoding::required<std::string>(row, "store_id"),
                      RowDecoding::optional<std::string>(row, "name"),
                      RowDecoding::required<bool>(row, "is_self")};
}

}  // namespace

// The day, market, app and term stored come from the arguments, not from each result's own fields,
// so all results must belong to this one search.
void NameWatchStore::keepNameSearch(const QuorvelDatabase& db, const std::vector<NameResult>& results,
                                    Day day, const std::string& market, int64_t appID,
                                    const std::string& term) {
    const std::string dayText = day.string();
    db.write([&](SQLiteConnection& connection) {
        // Clears ranks the new search no longer has: when three results follow five, the last two
        // would otherwise stay. An empty list leaves the search without rows.
        connection.execute("DELETE FROM name_watch WHERE day = ? AND market = ? AND app_id = ? AND term = ?",
                           dayText, market, appID, term);
        for (const NameResult& result : results)
            connection.execute(insertSQL, dayText, market, appID, term, result.attempt, result.rank,
                               result.storeID, result.name, result.isSelf);
    });
}

std::vector<NameResult> NameWatchStore::nameResults(const QuorvelDatabase& db, int64_t appID, Day from,
                                                    Day to) {
    // Day texts order as the days do, so the text comparison is a day range.
    return db.read([&](SQLiteConnection& connection) {
        // Both ends of the range count, so equal days read one day, and a from later than to finds
        // nothing.
        std::vector<NameResult> results;
        connection
            .query(
                "SELECT * FROM name_watch WHERE app_id = ? AND day >= ? AND day <= ? ORDER BY day, market, "
                "attempt, term, rank",
                appID, from.string(), to.string())
            .forEach([&](const SQLiteRow& row) { results.push_back(nameResult(row)); });
        return results;
    });
}

}  // namespace quorvel
