#pragma once
// The rating of an app in its main country with its change over a week and over four weeks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Day.h"
#include "QuorvelCore/Records/RatingReading.h"
#include "QuorvelCore/Records/SeriesPoint.h"

namespace quorvel {

// The change between a base reading and the latest one.
struct RatingChange {
    double rating = 0;  // on the precision of `digits`
    int64_t digits = 1;  // 2 when both readings are exact, else 1
    std::optional<int64_t> count{};  // ratings added, when both counts are known
    Day since{};                      // the base reading's day

    bool isSame() const { return rating == 0; }

    bool operator==(const RatingChange&) const = default;
};

struct RatingTrend {
    std::string country{};
    std::vector<RatingReading> readings{};  // from 31 days before the latest through it, oldest first
    std::optional<RatingChange> week{};
    std::optional<RatingChange> month{};

    const RatingReading& latest() const { return readings.back(); }
    // The rating on the scale of ranks (lower is better), (5 - rating) × 100, one point per day of
    // the last 29 days that have readings.
    std::vector<SeriesPoint> trace() const;

    bool operator==(const RatingTrend&) const = default;
};

}  // namespace quorvel
