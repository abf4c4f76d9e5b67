#pragma once
// The rank bands of the rank scale and the keyword table's filter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class RankSegment { topThree, fourToTen, toFifty, beyond, notRanked };

namespace RankSegments {

inline constexpr RankSegment all[] = {RankSegment::topThree, RankSegment::fourToTen, RankSegment::toFifty,
                                      RankSegment::beyond, RankSegment::notRanked};

// 1-3, 4-10, 11-50, 51 and deeper; no rank is notRanked.
RankSegment of(std::optional<int64_t> rank);
bool holds(RankSegment segment, std::optional<int64_t> rank);
// The five segments, without beyond for a scale of depth 50 or less.
std::vector<RankSegment> shown(int64_t cap);
std::string title(RankSegment segment, int64_t cap);
std::string_view rawValue(RankSegment segment);
// Exactly a raw value, case included.
std::optional<RankSegment> fromRawValue(std::string_view text);

}  // namespace RankSegments

}  // namespace quorvel
