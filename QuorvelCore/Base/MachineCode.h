#pragma once
// The installation code the maker's online services know this computer by: the SHA-256 of a fixed
// prefix and the machine id, in 64 lower-case hexadecimal digits. The same for every program and run
// on one computer; the prefix carries the scheme's version, so changing it changes every code.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::MachineCode {

// Twenty ASCII characters ending with a colon; part of every code, so it never changes.
inline constexpr std::string_view prefix = "keldra-machine-v001:";
static_assert(prefix.size() == 20 && prefix.back() == ':');

// The code of a machine id. Never fails.
std::string code(std::string_view platformUUID);

// Exactly 64 bytes, each "0" to "9" or "a" to "f".
bool isWellFormed(std::string_view code);

// The code of this computer; nothing when it has no machine id.
std::optional<std::string> current();

namespace detail {
// current() over a machine id of the caller's choice.
std::optional<std::string> current(const std::optional<std::string>& machineID);
}  // namespace detail

}  // namespace quorvel::MachineCode
