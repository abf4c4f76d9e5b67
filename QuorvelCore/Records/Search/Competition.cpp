/*
 * Reduces rating counts to a median and a level: of() gathers the known counts and ofCounts() does
 * the rest. difficulty() scores a median on its own.
 */
#include "QuorvelCore/Records/Search/Competition.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvel {

std::optional<Competition> Competition::of(const std::vector<std::optional<AppFace>>& faces) {
    std::vector<int64_t> counts;
    for (const std::optional<AppFace>& face : faces)
        if (face && face->ratingCount)
            counts.push_back(*face->ratingCount);
    return ofCounts(std::move(counts));
}

std::optional<Competition> Competition::ofCounts(std::vector<int64_t> counts) {
    if (counts.size() < 5)
        return std::nullopt;
    std::sort(counts.begin(), counts.end());
    const size_t n = counts.size();
    // Sorted counts 10, 20, 40, 90, 100, 300 give (40 + 90) / 2 = 65, a low level.
    const int64_t median = n % 2 == 1 ? counts[n / 2] : (counts[n / 2 - 1] + counts[n / 2]) / 2;
    return Competition{median, static_cast<int64_t>(n), levelOf(median)};
}

Competition::Level Competition::levelOf(int64_t medianReviews) {
    if (medianReviews < 100)
        return Level::low;
    if (medianReviews < 1000)
        return Level::medium;
    if (medianReviews < 10000)
        return Level::high;
    return Level::veryHigh;
}

int64_t Competition::difficulty(int64_t medianReviews) {
    // Stops zero and negative medians before log10, which has no finite value for them.
    if (medianReviews < 2)
        return 0;
    // The small addend keeps exact powers of ten on their value against rounding of log10.
    const double score = std::floor(20 * std::log10(static_cast<double>(medianReviews)) + 1e-9);
    // A median of 1000 scores 60; from 100,000 on the score is 100.
    return std::min<int64_t>(100, static_cast<int64_t>(score));
}

}  // namespace quorvel
