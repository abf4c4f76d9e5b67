/*
 * Writes a proposal's word with its measurement and reason as JSON, and reads it back by the same
 * keys.
 */
#include "QuorvelCore/Records/AI/ProposalTarget.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

void to_json(JSON& json, const ProposalTarget& target) {
    json = JSON::object();
    json["word"] = target.word;
    json["factId"] = target.factID;
    json["why"] = target.why;
}

void from_json(const JSON& json, ProposalTarget& target) {
    target.word = decodeString(requiredMember(json, "word"));
    // An unmeasured word still needs this member, as 0; leaving it out throws.
    target.factID = decodeInt64(requiredMember(json, "factId"));
    target.why = decodeString(requiredMember(json, "why"));
}

}  // namespace quorvel
