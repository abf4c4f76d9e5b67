/*
 * Writes a Saved as a JSON object with one boolean member.
 */
#include "QuorvelModels/Server/Saved.h"

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

void to_json(JSON& json, const Saved& saved) {
    json = JSON::object();
    json["saved"] = saved.saved;
}

}  // namespace quorvel
