/*
 * Writes a chart's change as JSON, leaving the colour role's form to Hue's own conversion.
 */
#include "QuorvelModels/Overview/ChartMove.h"

#include <nlohmann/json.hpp>

namespace quorvel {

void to_json(JSON& json, const ChartMove& move) {
    json = JSON::object();
    json["text"] = move.text;
    json["hue"] = move.hue;
}

}  // namespace quorvel
