/*
 * Stores an app's listing traffic a month at a time and reads it back summed by day or by search
 * term. A save clears the month, then adds its rows up key by key, so both steps belong in one
 * write. The overload taking a database opens that write and passes its connection to the other,
 * which does the work.
 */
#include <string_view>

#include "QuorvelCore/Database/PlayTrafficStore.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

namespace {

constexpr std::string_view deleteMonthSQL =
    "DELETE FROM play_listing_traffic WHERE app_id = ? AND substr(day, 1, 7) = ?";

// Two rows of one key with 3 and 4 visitors end as a single row of 7.
constexpr std::string_view addRowSQL =
    "INSERT INTO play_listing_traffic (app_id, day, traffic_source, search_term, visitors, acquisitions) "
    "VALUES (?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT (app_id, day, traffic_source, search_term) DO UPDATE SET\n"
    "visitors = play_listing_traffic.visitors + excluded.visitors,\n"
    "acquisitions = play_listing_traffic.acquisitions + excluded.acquisitions";

constexpr std::string_view totalsSQL =
    "SELECT day, SUM(visitors) AS visitors, SUM(acquisitions) AS acquisitions FROM play_listing_traffic\n"
    "WHERE app_id = ? GROUP BY day ORDER BY day";

constexpr std::string_view termsSQL =
    "SELECT search_term, SUM(visitors) AS visitors, SUM(acquisitions) AS acquisitions FROM "
    "play_listing_traffic\n"
    "WHERE app_id = ? AND search_term != '' GROUP BY search_term ORDER BY SUM(visitors) DESC, search_term";

}  // namespace

void PlayTrafficStore::savePlayListing(SQLiteConnection& connection, int64_t appID, std::string_view month,
                                       const std::vector<PlayListingRow>& rows) {
    // Has to come before the inserts: they add to whatever is stored, so saving a month twice
    // without this would double its figures.
    connection.execute(deleteMonthSQL, appID, month);
    SQLiteStatement insert = connection.prepare(addRowSQL);
    for (const PlayListingRow& row : rows) {
        std::string day = row.day.string();
        // A day of another month belongs to that month's file; adding it here would count it again
        // each time this file is read.
        if (std::string_view(day).substr(0, 7) != month)
            continue;
        insert.reset();
        // A missing term becomes the empty string, because SQLite treats nulls in a unique key as
        // distinct and such rows would never add up. The daily totals count these rows; the term
        // list leaves them out.
        insert.bindAll(appID, day, row.trafficSource, row.searchTerm.value_or(std::string()), row.visitors,
                       row.acquisitions);
        insert.run();
    }
}

void PlayTrafficStore::savePlayListing(const QuorvelDatabase& db, int64_t appID, std::string_view month,
                                       const std::vector<PlayListingRow>& rows) {
    db.write([&](SQLiteConnection& connection) { savePlayListing(connection, appID, month, rows); });
}

std::vector<PlayListingTotal> PlayTrafficStore::playListing(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<PlayListingTotal> totals;
        connection.query(totalsSQL, appID).forEach([&](const SQLiteRow& row) {
            // A stored day that does not parse is left out of the totals instead of failing the
            // read.
            std::optional<Day> day = Day::parse(row.text(0));
            if (day)
                totals.push_back(PlayListingTotal{*day, row.int64(1), row.int64(2)});
        });
        return totals;
    });
}

std::vector<PlaySearchTerm> PlayTrafficStore::playSearchTerms(const QuorvelDatabase& db, int64_t appID) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<PlaySearchTerm> terms;
        connection.query(termsSQL, appID).forEach([&](const SQLiteRow& row) {
            terms.push_back(PlaySearchTerm{row.text(0), row.int64(1), row.int64(2)});
        });
        return terms;
    });
}

}  // namespace quorvel
