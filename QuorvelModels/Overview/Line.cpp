/*
 * Writes a line as JSON, with the glyph's key left out when the line has no glyph.
 */
#include "QuorvelModels/Overview/Line.h"

#include <nlohmann/json.hpp>

namespace quorvel {

void to_json(JSON& json, const Line& line) {
    json = JSON::object();
    json["text"] = line.text;
    json["hue"] = line.hue;
    if (line.glyph)
        json["glyph"] = rawValue(*line.glyph);
    json["bold"] = line.bold;
    json["medium"] = line.medium;
}

}  // namespace quorvel
