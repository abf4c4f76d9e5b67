/*
 * Writes one country's row as JSON, with each chart it has nested through Chart's own conversion.
 */
#include "QuorvelModels/Overview/ChartRow.h"

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

void to_json(JSON& json, const ChartRow& row) {
    json = JSON::object();
    json["country"] = row.country;
    putOptional(json, "main", row.main);
    putOptional(json, "grossing", row.grossing);
}

}  // namespace quorvel
