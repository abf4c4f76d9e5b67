#pragma once
// How crowded one store search is, from the rating counts of the apps it shows first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/AppFace.h"

namespace quorvel {

struct Competition {
    enum class Level { low = 0, medium = 1, high = 2, veryHigh = 3 };

    int64_t medianReviews = 0;
    int64_t known = 0;  // rating counts known, 5 or more
    Level level = Level::low;

    // None when fewer than 5 rating counts are known (absent faces and faces without a count do not
    // count; 0 does). The median of an even number of counts is the integer mean of the middle two.
    static std::optional<Competition> of(const std::vector<std::optional<AppFace>>& faces);
    // The same from the rating counts the faces know, in any order.
    static std::optional<Competition> ofCounts(std::vector<int64_t> counts);
    // Under 100 low, under 1000 medium, under 10000 high, else very high.
    static Level levelOf(int64_t medianReviews);
    // 0 below 2, else floor(20 × log10(median)), at most 100; powers of ten keep their exact value.
    static int64_t difficulty(int64_t medianReviews);
    // The text of a level, in the interface language. word() and detail() are defined in
    // Competitors/Competition+Texts.cpp, on the floor above the texts.
    static std::string word(Level level);

    // The text of this competition's level.
    std::string label() const { return word(level); }
    // The median rating count in words: "top 10 median: 1.2k reviews".
    std::string detail() const;

    bool operator==(const Competition&) const = default;
};

}  // namespace quorvel
