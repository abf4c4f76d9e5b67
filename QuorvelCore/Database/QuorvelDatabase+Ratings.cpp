/*
 * Stores an app's rating for a country and day, either in a write of its own or inside a
 * transaction the caller already holds.
 */
#include "QuorvelCore/Database/QuorvelDatabase.h"

#include <string_view>

namespace quorvel {

namespace {

constexpr std::string_view keepRatingSQL =
    "INSERT OR REPLACE INTO rating_day (app_id, country, day, rating, rating_count, exact) VALUES (?, ?, ?, "
    "?, "
    "?, ?)";

}  // namespace

void QuorvelDatabase::keepRating(int64_t appID, const std::string& country,
                                 const RatingReading& reading) const {
    write([&](SQLiteConnection& connection) { keepRating(connection, appID, country, reading); });
}

// The country is stored as given, with no lower-casing here, and the day is the reading's own.
void QuorvelDatabase::keepRating(SQLiteConnection& connection, int64_t appID, const std::string& country,
                                 const RatingReading& reading) {
    connection.execute(keepRatingSQL, appID, country, reading.day.string(), reading.rating, reading.count,
                       reading.exact);
}

}  // namespace quorvel
