#pragma once
// The competition of one search, judged from the review counts of its top 10.
#include <cstdint>

namespace quorvel {

struct Competition {
    enum class Level { low, medium, high, veryHigh };

    // The median review count of the top 10 apps.
    int64_t medianReviews = 0;
    // How many of those ten apps have a known review count.
    int64_t known = 0;
    Level level = Level::low;

    // 0 to 100 on a log scale: 100 reviews make 40, 1,000 make 60, 10,000 make 80, 100,000 and more 100.
    static int64_t difficulty(int64_t medianReviews);

    bool operator==(const Competition&) const = default;
};

}  // namespace quorvel
