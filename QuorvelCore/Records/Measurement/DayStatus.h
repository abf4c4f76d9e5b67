#pragma once
// A day's final rank reading as the rank histories keep it: the day and the status, nothing else of
// the observation. A year of an app's finals holds a million of them, so the record stays small.
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

struct DayStatus {
    Day day{};
    ObservationStatus status{};

    bool operator==(const DayStatus&) const = default;
};

}  // namespace quorvel
