#pragma once
// The bearer token of the maker's online services (measurement backup, AI proposals, alert e-mails).
// It is the user's to configure ("quorvel-agent set-service-token"): it lives sealed in the secret
// store, never in the program.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The secret-store account the token is kept under.
inline constexpr const char* serviceTokenAccount = "backup.token";

// The stored token, or nothing when there is none or it cannot be read. Callable from any thread.
std::optional<std::string> serviceToken();

// Keeps the token in the secret store, replacing the one stored before. Throws Keychain::Failure.
void setServiceToken(std::string_view token);

}  // namespace quorvel
