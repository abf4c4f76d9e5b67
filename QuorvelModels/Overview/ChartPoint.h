#pragma once
// A point of a chart line: x a fraction of the chart's width, y a fraction of its scale.
#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct ChartPoint {
    double x = 0;
    double y = 0;

    bool operator==(const ChartPoint&) const = default;
};

// {x, y}.
void to_json(JSON& json, const ChartPoint& point);

}  // namespace quorvel
