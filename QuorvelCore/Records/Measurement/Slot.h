#pragma once
// One sample of one search on one day: the phrase to search (its market says where), which of the
// day's samples it is, and the apps whose place the search records.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

struct Slot {
    Day day{};
    Phrase phrase{};
    int64_t sample = 0;              // 0, 1 or 2
    std::vector<TrackedApp> apps{};  // ascending app id, an app without id as 0

    bool operator==(const Slot&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::Slot> {
    // Combines all four fields, the apps in order.
    size_t operator()(const quorvel::Slot& slot) const noexcept;
};
