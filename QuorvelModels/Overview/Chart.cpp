/*
 * Writes one chart cell as JSON. The country and the top flag are present in every cell, so a cell
 * without a rank still says which country it is for.
 */
#include "QuorvelModels/Overview/Chart.h"

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

void to_json(JSON& json, const Chart& chart) {
    json = JSON::object();
    json["country"] = chart.country;
    putOptional(json, "rank", chart.rank);
    json["top"] = chart.top;
    putOptional(json, "change", chart.change);
    putOptional(json, "delta", chart.delta);
    putOptional(json, "deltaHelp", chart.deltaHelp);
    putOptional(json, "note", chart.note);
    putOptional(json, "noteHelp", chart.noteHelp);
    putOptional(json, "trace", chart.trace);
}

}  // namespace quorvel
