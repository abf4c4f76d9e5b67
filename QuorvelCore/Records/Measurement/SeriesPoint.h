#pragma once
// One day of a rank series, the record every chart and rank trace is drawn from.
#include <optional>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

// One day of a rank series; no status means nothing was read that day.
struct SeriesPoint {
    Day day{};
    std::optional<ObservationStatus> status{};

    bool operator==(const SeriesPoint&) const = default;
};

}  // namespace quorvel
