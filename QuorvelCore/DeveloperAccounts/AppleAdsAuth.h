#pragma once
// The Apple Ads client secret (an ES256 JSON web token signed with the user's key) and the OAuth
// exchange that turns it into an access token. Pure: nothing here reaches the network.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsCredentials.h"
#include "QuorvelCore/Web/HTTPMessage.h"

namespace quorvel::AppleAdsAuth {

// what() names the case only (and the fetch reason of queryFailed); never a token or a key.
class Failure : public Error {
  public:
    enum class Kind { queryFailed, badPrivateKey, noToken, noAdAccount };

    static Failure queryFailed(std::string reason) { return Failure(Kind::queryFailed, std::move(reason)); }
    static Failure badPrivateKey() { return Failure(Kind::badPrivateKey); }
    static Failure noToken() { return Failure(Kind::noToken); }
    static Failure noAdAccount() { return Failure(Kind::noAdAccount); }

    Kind kind() const { return kind_; }
    // The stored name of the fetch failure reason, or "offline"; empty for the other cases.
    const std::string& reason() const { return reason_; }
    bool operator==(const Failure& other) const { return kind_ == other.kind_ && reason_ == other.reason_; }

  private:
    explicit Failure(Kind kind, std::string reason = {});
    Kind kind_;
    std::string reason_;
};

std::ostream& operator<<(std::ostream& out, const Failure& failure);

// The audience of the client secret: "https://" and the OAuth host, no path.
std::string audience();

// Header {"alg", "kid"}, claims {"aud", "exp", "iat", "iss" = team id, "sub" = client id}, keys
// sorted, "/" unescaped; iat is `now` in whole seconds (truncated), exp iat plus the lifetime
// truncated. Throws badPrivateKey when the key is no readable P-256 key.
std::string clientSecret(const AppleAdsCredentials& credentials, Instant now, double lifetime);
// POST of the client-credentials form to the OAuth token endpoint.
HTTPRequest tokenRequest(const std::string& clientID, const std::string& clientSecret);
// The text "access_token" of the answer's top-level object; throws noToken otherwise.
std::string parseToken(std::string_view body);

}  // namespace quorvel::AppleAdsAuth
