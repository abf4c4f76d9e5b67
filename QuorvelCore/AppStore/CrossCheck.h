#pragma once
// Whether the native App Store search and the store's public web search page list about the same
// apps in about the same order: the agreement rule of the daily cross-check.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::CrossCheck {

// The depth and share the daily check uses: 8 of 10 web ids must appear in the native top 50 in the
// same relative order.
inline constexpr int64_t checkDepth = 50;
inline constexpr double checkShare = 0.75;

// Below this many readable web ids a comparison says nothing.
inline constexpr size_t fewestWebIDs = 6;

// The present entries of a web list.
size_t readableIDs(const std::vector<std::optional<std::string>>& web);

// Fewer than fewestWebIDs readable web ids never agree. Otherwise the web ids found among the first
// `depth` native ids (each at the position of its first occurrence there) must contain a strictly
// increasing run of native positions at least as long as the readable web id count times `share`,
// rounded up.
bool agrees(const std::vector<std::string>& native, const std::vector<std::optional<std::string>>& web,
            int64_t depth, double share);

// The length of the longest strictly increasing subsequence, not necessarily contiguous; 0 for an
// empty list.
int64_t longestIncreasingRun(const std::vector<int64_t>& values);

}  // namespace quorvel::CrossCheck
