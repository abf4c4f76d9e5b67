#pragma once
// Texts of the App Store's category charts.
#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::Strings::Charts {

// The name of a top-level App Store category (6000 to 6027 but 6019); for any other id the fallback
// when given, else "Its category".
std::string category(int64_t genre, const std::optional<std::string>& fallback = std::nullopt);

}  // namespace quorvel::Strings::Charts
