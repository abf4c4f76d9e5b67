/*
 * Turns icon bytes into a data address whose media type is taken from the bytes themselves, and
 * writes the answer as a JSON object.
 */
#include "QuorvelModels/Server/IconAnswer.h"

#include "QuorvelCore/Base/Base64.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Server/ServerSession.h"

namespace quorvel {

std::string IconAnswer::dataAddress(std::string_view bytes) {
    return "data:" + ServerSession::mime(bytes) + ";base64," + Base64::encode(bytes);
}

void to_json(JSON& json, const IconAnswer& answer) {
    json = JSON::object();
    putOptional(json, "url", answer.url);
    json["version"] = answer.version;
}

}  // namespace quorvel
