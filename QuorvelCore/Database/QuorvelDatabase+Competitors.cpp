/*
 * Answers which apps ranked in the top ten for given phrases over a span of days, and keeps the
 * links from an app to its competitors. One ranking read takes store ids from table serp, the
 * other app ids from measured observations, and both return a map by phrase id. Links are inserted
 * once and read back as a map by app id.
 */
#include <string>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"

namespace quorvel {

namespace {

// The ids in ascending order, in decimal, joined with ",": they are integers, never outside text.
std::string idList(const std::set<int64_t>& ids) {
    // The set sorts and drops duplicates, so 9, 3, 12 and 3 become "3,9,12". The text goes into
    // the SQL in place of bound values, so a long list meets no limit on parameters.
    std::string list;
    for (int64_t id : ids) {
        if (!list.empty())
            list += ",";
        list += std::to_string(id);
    }
    return list;
}

}  // namespace

std::map<int64_t, std::set<std::string>> QuorvelDatabase::topTenApps(Day from, Day to,
                                                                     const std::set<int64_t>& phraseIDs) const {
    std::map<int64_t, std::set<std::string>> result;
    if (phraseIDs.empty())
        return result;
    const std::string sql = "SELECT DISTINCT phrase_id, store_id FROM serp\nWHERE day >= ? AND day <= ? AND "
                            "rank <= 10 AND phrase_id IN (" +
                            idList(phraseIDs) + ")";
    read([&](SQLiteConnection& connection) {
        // Both end days count, and a from later than to finds nothing.
        SQLiteStatement rows = connection.query(sql, from.string(), to.string());
        rows.forEach([&](const SQLiteRow& row) {
            result[RowDecoding::required<int64_t>(row, "phrase_id")].insert(
                RowDecoding::required<std::string>(row, "store_id"));
        });
    });
    return result;
}

std::map<int64_t, std::set<int64_t>> QuorvelDatabase::topTenResults(Day from, Day to,
                                                                    const std::set<int64_t>& phraseIDs) const {
    std::map<int64_t, std::set<int64_t>> result;
    if (phraseIDs.empty())
        return result;
    // The final value's sample is written out so the top-ten index, which holds only such rows, serves it.
    const std::string sql = "SELECT DISTINCT phrase_id, app_id FROM observation\nWHERE day >= ? AND day <= ? AND "
                            "sample = -1 AND status_kind = 'measured' AND rank <= 10 AND phrase_id IN (" +
                            idList(phraseIDs) + ")";
    read([&](SQLiteConnection& connection) {
        SQLiteStatement rows = connection.query(sql, from.string(), to.string());
        // A phrase without a matching row gets no entry in the map, since entries are made only
        // when a row arrives.
        rows.forEach([&](const SQLiteRow& row) {
            result[RowDecoding::required<int64_t>(row, "phrase_id")].insert(
                RowDecoding::required<int64_t>(row, "app_id"));
        });
    });
    return result;
}

void QuorvelDatabase::recordCompetitor(int64_t competitorID, int64_t appID, Day since) const {
    if (competitorID == appID)
        return;
    write([&](SQLiteConnection& connection) {
        // The columns put the app first, the reverse of the method's parameters. A link that
        // exists keeps its first since date.
        connection.execute("INSERT OR IGNORE INTO competitor_app (app_id, competitor_id, since) VALUES (?, ?, ?)",
                           appID, competitorID, since.string());
    });
}

std::map<int64_t, std::set<int64_t>> QuorvelDatabase::competitorLinks() const {
    std::map<int64_t, std::set<int64_t>> links;
    read([&](SQLiteConnection& connection) {
        // Links run one way: a row with app 1 and competitor 2 puts 2 under 1, not 1 under 2.
        SQLiteStatement rows = connection.query("SELECT app_id, competitor_id FROM competitor_app");
        rows.forEach([&](const SQLiteRow& row) {
            links[RowDecoding::required<int64_t>(row, "app_id")].insert(
                RowDecoding::required<int64_t>(row, "competitor_id"));
        });
    });
    return links;
}

}  // namespace quorvel
