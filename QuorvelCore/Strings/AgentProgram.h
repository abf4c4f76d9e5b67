#pragma once
// The texts of quorvel-agent's own entry.
#include <string>

namespace quorvel::Strings::Health {

// Why the watchdog ended a background launch.
std::string tookTooLong();

}  // namespace quorvel::Strings::Health
