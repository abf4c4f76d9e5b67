#pragma once
// The user's Apple Search Ads API access: the three ids the Apple Ads console shows once a public key
// is uploaded, and the matching private key. One set per user, kept as JSON in the secret store.
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel {

struct AppleAdsCredentials {
    std::string clientID;
    std::string teamID;
    std::string keyID;
    std::string privateKeyPEM;

    // The secret-store account of the record.
    static constexpr std::string_view account = "appleads";

    AppleAdsCredentials() = default;
    // Each text trimmed of white space and line breaks at both ends; nothing else is checked.
    AppleAdsCredentials(std::string_view clientID, std::string_view teamID, std::string_view keyID,
                        std::string_view privateKeyPEM);

    // Writes the JSON under the account with Keychain::set; its failures pass through.
    void save(std::string_view account) const;
    // Nothing when the account holds no readable file; Keychain::Failure (74) for a secret that does
    // not open, DecodingError for one that is not the record's JSON.
    static std::optional<AppleAdsCredentials> load(std::string_view account);

    bool operator==(const AppleAdsCredentials&) const = default;
};

// {"clientID", "teamID", "keyID", "privateKeyPEM"}: all four required as strings, taken as they are.
void to_json(JSON& json, const AppleAdsCredentials& credentials);
void from_json(const JSON& json, AppleAdsCredentials& credentials);

}  // namespace quorvel
