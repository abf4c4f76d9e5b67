/*
 * Writes a sparkline as JSON, with ranks and gaps as parallel lists so that an index means the
 * same day in both.
 */
#include "QuorvelModels/Overview/Trace.h"

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

void to_json(JSON& json, const Trace& trace) {
    json = JSON::object();
    json["ranks"] = withNulls(trace.ranks);
    JSON gaps = JSON::array();
    for (bool gap : trace.gaps)
        gaps.push_back(gap);
    json["gaps"] = std::move(gaps);
    json["hue"] = trace.hue;
}

}  // namespace quorvel
