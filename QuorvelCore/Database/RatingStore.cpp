/*
 * Writes and reads the rating_day table. The connection form of keepRating writes one row, and the
 * database form wraps it in a write. Both reads select rows by day, decode each through readingOf
 * and file it in nested maps, where the query's order becomes the order of the lists.
 */
#include "QuorvelCore/Database/RatingStore.h"

#include <string_view>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"

namespace quorvel {

namespace {

// The values are bound by position, so this column list and the arguments of execute must change
// together. OR REPLACE deletes a row that conflicts on a unique key before inserting, so nothing
// of the old row carries over.
constexpr std::string_view keepRatingSQL =
    "INSERT OR REPLACE INTO rating_day (app_id, country, day, rating, rating_count, exact) VALUES (?, ?, ?, "
    "?, "
    "?, ?)";

}  // namespace

void RatingStore::keepRating(const QuorvelDatabase& db, int64_t appID, const std::string& country,
                             const RatingReading& reading) {
    db.write([&](SQLiteConnection& connection) { keepRating(connection, appID, country, reading); });
}

void RatingStore::keepRating(SQLiteConnection& connection, int64_t appID, const std::string& country,
                             const RatingReading& reading) {
    connection.execute(keepRatingSQL, appID, country, reading.day.string(), reading.rating, reading.count,
                       reading.exact);
}

}  // namespace quorvel

namespace quorvel {

namespace {

// A row of rating_day, or nothing when its day is not a day.
std::optional<RatingReading> readingOf(const SQLiteRow& row) {
    // A NULL day throws, while day text that does not parse only drops its row.
    std::optional<Day> day = Day::parse(RowDecoding::required<std::string>(row, "day"));
    if (!day)
        return std::nullopt;
    // Any nonzero exact reads as true, and a NULL rating_count stays absent.
    return RatingReading{*day, RowDecoding::required<double>(row, "rating"),
                         RowDecoding::optional<int64_t>(row, "rating_count"),
                         RowDecoding::required<int64_t>(row, "exact") != 0};
}

}  // namespace

std::map<std::string, std::vector<RatingReading>> RatingStore::ratingReadings(const QuorvelDatabase& db,
                                                                              int64_t appID, Day from,
                                                                              Day to) {
    return db.read([&](SQLiteConnection& connection) {
        std::map<std::string, std::vector<RatingReading>> readings;
        SQLiteStatement rows = connection.query(
            "SELECT * FROM rating_day WHERE app_id = ? AND day >= ? AND day <= ? ORDER BY day", appID,
            from.string(), to.string());
        // operator[] creates a country's list on its first reading, so a country without readings
        // has no entry, and push_back keeps the rows' day order.
        rows.forEach([&](const SQLiteRow& row) {
            if (std::optional<RatingReading> reading = readingOf(row))
                readings[RowDecoding::required<std::string>(row, "country")].push_back(*reading);
        });
        return readings;
    });
}

std::map<int64_t, std::map<std::string, std::vector<RatingReading>>> RatingStore::ratingReadings(
    const QuorvelDatabase& db, Day since) {
    return db.read([&](SQLiteConnection& connection) {
        std::map<int64_t, std::map<std::string, std::vector<RatingReading>>> readings;
        SQLiteStatement rows =
            connection.query("SELECT * FROM rating_day WHERE day >= ? ORDER BY day", since.string());
        // The app id and country are read only once the day has parsed, so a skipped row leaves no
        // empty entry in either map.
        rows.forEach([&](const SQLiteRow& row) {
            if (std::optional<RatingReading> reading = readingOf(row))
                readings[RowDecoding::required<int64_t>(row, "app_id")]
                        [RowDecoding::required<std::string>(row, "country")]
                            .push_back(*reading);
        });
        return readings;
    });
}

}  // namespace quorvel
