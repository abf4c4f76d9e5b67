#pragma once
// The Google service account the user gives, and the signed assertion that proves it for one OAuth
// scope. The assertion is a pure function of the account, the scope and the time, so every Google
// client builds its token request from it; nothing here reaches the network.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/GooglePlay/PlayError.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"

namespace quorvel {

// The two members of Google's JSON key file that the system keeps.
struct PlayServiceAccount {
    std::string clientEmail;    // "client_email": the issuer of every assertion
    std::string privateKeyPEM;  // "private_key": RSA private key, line breaks as in the file

    bool operator==(const PlayServiceAccount&) const = default;

    // The secret-store account of the user's one service account.
    static constexpr std::string_view account = "googleplay";

    // Reads the bytes of a key file. Throws DecodingError when they are not a JSON object with both
    // members as strings; its text never quotes the bytes.
    static PlayServiceAccount decode(std::string_view bytes);

    // Keeps the record's JSON in the secret store under the account, replacing what it held. Throws
    // what Keychain::set throws.
    void save(std::string_view account) const;
    // The record kept under the account; nothing when it has no readable file. Throws
    // Keychain::Failure (74) when the file does not open, and DecodingError when what it holds is not
    // the record's JSON. Callers pass `account` and load it each time they build a Google client.
    static std::optional<PlayServiceAccount> load(std::string_view account);
};

// {"client_email", "private_key"}: exactly these two written; both required as strings on reading,
// every other member of the key file ignored.
void to_json(JSON& json, const PlayServiceAccount& account);
void from_json(const JSON& json, PlayServiceAccount& account);

namespace PlayAuth {

// The OAuth scope of the Android Publisher API.
inline constexpr std::string_view scope = "https://www.googleapis.com/auth/androidpublisher";
// Google's OAuth 2.0 token endpoint, the audience of every assertion.
inline constexpr std::string_view tokenURL = "https://oauth2.googleapis.com/token";
static_assert(tokenURL.substr(8, StoreHosts::googleOAuthToken.size()) == StoreHosts::googleOAuthToken);
// How long an assertion is valid, in seconds.
inline constexpr int64_t lifetime = 3600;

// The RS256 JSON web token that asserts the account for `scope` at `now` (whole seconds, truncated).
// Throws PlayError::unreadableKey when the PEM text holds no RSA private key or signing fails.
std::string assertion(const PlayServiceAccount& account, Instant now, std::string_view scope);

}  // namespace PlayAuth

}  // namespace quorvel
