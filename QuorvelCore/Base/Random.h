#pragma once
// Random values from the system's cryptographic source (libcrypto's RAND_bytes).
#include <cstddef>
#include <string>

namespace quorvel::Random {

// `count` random bytes. Throws Error when the source has none to give.
std::string bytes(size_t count);

// A new version 4 UUID in its 36-character upper-case text form, "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
std::string uuid();

}  // namespace quorvel::Random
