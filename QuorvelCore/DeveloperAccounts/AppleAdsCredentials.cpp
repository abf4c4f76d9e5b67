/*
 * Carries the four key texts to and from the secret store as JSON. save() goes through to_json and
 * load() through from_json, so the member names in those two must stay equal or stored records
 * stop loading. Trimming happens only in the constructor, not on decoding.
 */
#include "QuorvelCore/DeveloperAccounts/AppleAdsCredentials.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Secrets/Keychain.h"

namespace quorvel {

// Inside the parentheses each name means the parameter, outside them the member.
AppleAdsCredentials::AppleAdsCredentials(std::string_view clientID, std::string_view teamID,
                                         std::string_view keyID, std::string_view privateKeyPEM)
    : clientID(trimmingWhitespace(clientID)),
      teamID(trimmingWhitespace(teamID)),
      keyID(trimmingWhitespace(keyID)),
      privateKeyPEM(trimmingWhitespace(privateKeyPEM)) {}

void AppleAdsCredentials::save(std::string_view account) const {
    Keychain::set(writeJSON(JSON(*this)), account);
}

std::optional<AppleAdsCredentials> AppleAdsCredentials::load(std::string_view account) {
    const std::optional<std::string> bytes = Keychain::get(account);
    if (!bytes)
        return std::nullopt;
    JSON json;
    try {
        json = parseJSON(*bytes);
    } catch (const JSONError&) {
        // Replaces the parser's own error, so callers need not know JSONError.
        throw DecodingError(DecodingError::Kind::dataCorrupted, "the Apple Ads keys are not JSON");
    }
    return json.get<AppleAdsCredentials>();
}

void to_json(JSON& json, const AppleAdsCredentials& credentials) {
    json = JSON::object();
    json["clientID"] = credentials.clientID;
    json["teamID"] = credentials.teamID;
    json["keyID"] = credentials.keyID;
    json["privateKeyPEM"] = credentials.privateKeyPEM;
}

// Members are assigned one at a time, so a failure at a later one leaves the earlier ones already
// overwritten.
void from_json(const JSON& json, AppleAdsCredentials& credentials) {
    credentials.clientID = decodeString(requiredMember(json, "clientID"));
    credentials.teamID = decodeString(requiredMember(json, "teamID"));
    credentials.keyID = decodeString(requiredMember(json, "keyID"));
    credentials.privateKeyPEM = decodeString(requiredMember(json, "privateKeyPEM"));
}

}  // namespace quorvel
