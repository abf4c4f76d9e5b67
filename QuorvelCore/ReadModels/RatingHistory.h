#pragma once
// The rating trends computed from the readings kept in table rating_day.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/ReadModels/RatingTrend.h"

namespace quorvel {

class QuorvelDatabase;

namespace RatingHistory {

inline constexpr int64_t week = 7;
inline constexpr int64_t month = 28;

// The trend of every app with readings from today minus 38 days on, by app id, in one query.
// Throws the database's error.
std::map<int64_t, RatingTrend> trends(const QuorvelDatabase& db, Day today);

// The country read most recently with the most ratings (the country order on a tie), and its
// changes; none without readings.
std::optional<RatingTrend> trend(const std::map<std::string, std::vector<RatingReading>>& readings);

// Against the last reading from `days` + 3 to `days` days before the latest; none without one.
std::optional<RatingChange> change(const std::vector<RatingReading>& readings, const RatingReading& latest,
                                   int64_t days);

// latest minus base, each rounded half away from zero to 2 decimals when both are exact, else 1.
RatingChange between(const RatingReading& base, const RatingReading& latest);

}  // namespace RatingHistory

}  // namespace quorvel
