#pragma once
// One store category chart of one country, as a cell of the overview's category section.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Overview/Line.h"
#include "QuorvelModels/Overview/Trace.h"

namespace quorvel {

struct Chart {
    std::string country{};              // flag, two spaces, name
    std::optional<std::string> rank{};  // "#12" when the app is listed
    bool top = false;                   // rank 10 or better
    std::optional<Line> change{};
    std::optional<int64_t> delta{};  // places moved, positive up
    std::optional<std::string> deltaHelp{};
    std::optional<std::string> note{};  // instead of a rank when not listed
    std::optional<std::string> noteHelp{};
    std::optional<Trace> trace{};

    bool operator==(const Chart&) const = default;
};

// Keys in field order; absent fields are left out.
void to_json(JSON& json, const Chart& chart);

}  // namespace quorvel
