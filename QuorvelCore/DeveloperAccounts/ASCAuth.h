#pragma once
// The bearer token of App Store Connect requests, and the error of App Store Connect operations.
//
// A token is a JSON web token signed ES256 with the key of the credentials; it lives `lifetime`
// seconds. Nothing is cached: every request attempt makes its own.
#include <cstdint>
#include <string>

#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Time.h"

namespace quorvel {

class ASCError : public Error {
  public:
    enum class Kind {
        badCredentials,  // App Store Connect refused the token, or the ids are empty
        unreadableKey,   // the private key cannot be read as a P-256 key
    };

    static ASCError badCredentials() { return ASCError(Kind::badCredentials); }
    static ASCError unreadableKey() { return ASCError(Kind::unreadableKey); }

    Kind kind() const { return kind_; }
    // The text shown to the user, in the interface language.
    std::string message() const;

    bool operator==(const ASCError& other) const { return kind_ == other.kind_; }

  private:
    explicit ASCError(Kind kind);
    Kind kind_;
};

namespace ASCAuth {

inline constexpr int64_t lifetime = 900;

// The token for the credentials at `now` (issued at `now` in whole seconds, truncated). Throws
// ASCError::unreadableKey when the private key, normalised again, is not a readable P-256 key; a
// failure of libcrypto while signing reaches the caller as CryptoError.
std::string token(const ASCCredentials& credentials, Instant now);

}  // namespace ASCAuth

}  // namespace quorvel
