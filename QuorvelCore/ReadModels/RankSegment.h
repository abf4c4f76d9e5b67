#pragma once
// The rank bands of the keyword table: top three, four to ten, eleven to fifty, beyond fifty, and no
// rank.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

enum class RankSegment { topThree, fourToTen, toFifty, beyond, notRanked };

// "topThree", "fourToTen", "toFifty", "beyond", "notRanked".
std::string_view storedValue(RankSegment segment);
// Exactly one of those texts (case-sensitive); nothing otherwise.
std::optional<RankSegment> parseRankSegment(std::string_view text);

// Whether a rank (none: not ranked) falls in the band: below 4, 4 to 10, 11 to 50, above 50, none.
bool holds(RankSegment segment, std::optional<int64_t> rank);

}  // namespace quorvel
