#pragma once
// The bearer token of the maker's online services (measurement backup, AI proposals). It is the
// user's to configure: it lives sealed in the secret store, never in the program.
#include <optional>
#include <string>

namespace quorvel {

// The stored token, or nothing when there is none or it cannot be read. Callable from any thread.
std::optional<std::string> serviceToken();

}  // namespace quorvel
