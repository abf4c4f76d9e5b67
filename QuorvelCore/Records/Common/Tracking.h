#pragma once
// Which app is measured on which phrase since when (Tracking), and the same joined with everything
// most readers need (TrackingRow).
#include <cstddef>
#include <cstdint>

#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

struct Tracking {
    int64_t appID = 0;
    int64_t phraseID = 0;
    Day since{};  // the first day the app is measured on the phrase

    bool operator==(const Tracking&) const = default;
};

struct TrackingRow {
    TrackedApp app{};
    Phrase phrase{};
    Concept concept_{};  // "concept" is a C++ keyword
    Day since{};

    bool operator==(const TrackingRow&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::TrackingRow> {
    size_t operator()(const quorvel::TrackingRow& row) const noexcept;
};
