#pragma once
// How far one phrase's measurement of a day has got before its final value: the samples taken so
// far and the status of the latest.
#include <cstdint>

#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

struct LatestSample {
    int64_t count = 0;
    ObservationStatus status{};
};

}  // namespace quorvel
