#pragma once
// SHA-256 digests through libcrypto's EVP interface: listing hashes, raw archive keys, the machine code.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::SHA256 {

using Digest = std::array<uint8_t, 32>;

// The 32-byte digest of the bytes. Throws quorvel::Error only when libcrypto itself fails.
Digest digest(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string hex(std::string_view bytes);

}  // namespace quorvel::SHA256
