#pragma once
// One country of the overview's category section: its main chart and its grossing chart.
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Overview/Chart.h"

namespace quorvel {

struct ChartRow {
    std::string country{};  // flag, two spaces, name
    std::optional<Chart> main{};
    std::optional<Chart> grossing{};

    bool operator==(const ChartRow&) const = default;
};

// {country, main?, grossing?}.
void to_json(JSON& json, const ChartRow& row);

}  // namespace quorvel
