/*
 * Writes the four token counts of an answer under fixed keys and reads them back by the same keys,
 * so a key has to change on both sides.
 */
#include "QuorvelCore/Records/AI/AIUsage.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

void to_json(JSON& json, const AIUsage& usage) {
    json = JSON::object();
    json["input"] = usage.input;
    json["output"] = usage.output;
    json["cacheWrite"] = usage.cacheWrite;
    json["cacheRead"] = usage.cacheRead;
}

void from_json(const JSON& json, AIUsage& usage) {
    // Filled in place: after a throw, the counts read before it are already replaced.
    usage.input = decodeInt64(requiredMember(json, "input"));
    usage.output = decodeInt64(requiredMember(json, "output"));
    usage.cacheWrite = decodeInt64(requiredMember(json, "cacheWrite"));
    usage.cacheRead = decodeInt64(requiredMember(json, "cacheRead"));
}

}  // namespace quorvel
