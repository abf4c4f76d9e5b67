#pragma once
// The change of an app's store rating between a base reading and the latest one.
#include <cstdint>
#include <optional>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct RatingChange {
    double rating = 0;               // latest minus base, rounded to `digits` decimals; negative for a fall
    int64_t digits = 1;              // 2 when both readings are exact, else 1
    std::optional<int64_t> count{};  // ratings added since the base reading, when both counts are known
    Day since{};                     // the day of the base reading

    bool isSame() const { return rating == 0; }

    bool operator==(const RatingChange&) const = default;
};

}  // namespace quorvel
