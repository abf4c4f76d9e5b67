#pragma once
// A small rank sparkline: one entry per day of a series.
#include <cstdint>
#include <optional>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

struct Trace {
    std::vector<std::optional<int64_t>> ranks{};  // the measured rank, else nothing
    std::vector<bool> gaps{};                     // the day's measurement failed or was skipped
    Hue hue = Hue::ink;

    bool operator==(const Trace&) const = default;
};

// {ranks, gaps, hue}; a day without a rank is null, so the list keeps one entry per day.
void to_json(JSON& json, const Trace& trace);

}  // namespace quorvel
