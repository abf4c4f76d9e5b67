/*
 * Writes a point as an object; CategoryChartLayout's segments become arrays of these.
 */
#include "QuorvelModels/Overview/ChartPoint.h"

#include <nlohmann/json.hpp>

namespace quorvel {

void to_json(JSON& json, const ChartPoint& point) {
    json = JSON::object();
    json["x"] = point.x;
    json["y"] = point.y;
}

}  // namespace quorvel
