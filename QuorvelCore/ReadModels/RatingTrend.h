#pragma once
// The rating of an app in its main country with its change over a week and over four weeks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Listings/RatingChange.h"
#include "QuorvelCore/Records/Listings/RatingReading.h"
#include "QuorvelCore/Records/Measurement/SeriesPoint.h"

namespace quorvel {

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
