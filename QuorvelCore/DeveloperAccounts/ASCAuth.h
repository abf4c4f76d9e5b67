#pragma once
// The bearer token of App Store Connect requests.
//
// A token is a JSON web token signed ES256 with the key of the credentials; it lives `lifetime`
// seconds. Nothing is cached: every request attempt makes its own.
#include <cstdint>
#include <string>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/DeveloperAccounts/ASCCredentials.h"
#include "QuorvelCore/DeveloperAccounts/ASCError.h"

namespace quorvel {

namespace ASCAuth {

inline constexpr int64_t lifetime = 900;

// The token for the credentials at `now` (issued at `now` in whole seconds, truncated). Throws
// ASCError::unreadableKey when the private key, normalised again, is not a readable P-256 key; a
// failure of libcrypto while signing reaches the caller as CryptoError.
std::string token(const ASCCredentials& credentials, Instant now);

}  // namespace ASCAuth

}  // namespace quorvel
