#pragma once
// The ratings of the apps per country and day (table rating_day). The connection form runs inside an
// access the caller already holds. Every operation throws the database's errors unchanged.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/RatingReading.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;

namespace RatingStore {

// Keeps the reading as the app's rating in that country on the reading's day, replacing whole a
// reading of the same day.
void keepRating(const QuorvelDatabase& db, int64_t appID, const std::string& country,
                const RatingReading& reading);
void keepRating(SQLiteConnection& connection, int64_t appID, const std::string& country,
                const RatingReading& reading);

// The app's readings from `from` through `to` by country, each list oldest first; rows whose day
// does not read are skipped.
std::map<std::string, std::vector<RatingReading>> ratingReadings(const QuorvelDatabase& db, int64_t appID,
                                                                 Day from, Day to);
// Every app's readings from `since` on, by app id and country, each list oldest first.
std::map<int64_t, std::map<std::string, std::vector<RatingReading>>> ratingReadings(const QuorvelDatabase& db,
                                                                                    Day since);

}  // namespace RatingStore

}  // namespace quorvel
