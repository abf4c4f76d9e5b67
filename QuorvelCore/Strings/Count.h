#pragma once
// Counts of things with their word: "1 keyword", "12 keywords". Only exactly 1 is singular.
#include <cstdint>
#include <optional>
#include <string>

namespace quorvel::Strings::Count {

std::string keywords(int64_t n);
std::string countries(int64_t n);
// The figure is `shown` when given (a compact "1.2 k"), else the grouped count; the singular
// follows n alone.
std::string reviews(int64_t n, const std::optional<std::string>& shown = std::nullopt);

}  // namespace quorvel::Strings::Count
