#pragma once
// One rank reading of one app for one phrase on one day. A day holds any number of numbered samples
// (0, 1, 2 ...) and at most one final value (sample RankObservation::final); (day, appID, phraseID,
// sample) identifies an observation.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

struct RankObservation {
    // The sample number of the day's final value.
    static constexpr int64_t final = -1;

    Day day{};
    int64_t appID = 0;
    int64_t phraseID = 0;
    int64_t sample = 0;
    ObservationStatus status{};
    std::optional<int64_t> samples{};     // how many samples the value summarises
    std::optional<int64_t> totalCount{};  // how many results the store's search returned
    Instant measuredAt{};
    // The reader that measured it (Store's source name), or "quorvel" for a value the system writes
    // itself when it closes a past day.
    std::string source{};
    std::optional<std::string> rawRef{};  // path of the raw answer relative to the raw archive folder
    std::optional<int64_t> runID{};       // absent when no run is recorded or the run row is gone

    bool operator==(const RankObservation&) const = default;
};

}  // namespace quorvel
