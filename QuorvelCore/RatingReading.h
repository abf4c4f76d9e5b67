#pragma once
// One day's average star rating of an app in a country, as kept in table rating_day.
#include <cstdint>
#include <optional>

#include "QuorvelCore/Day.h"

namespace quorvel {

struct RatingReading {
    Day day{};
    double rating = 0;               // above 0
    std::optional<int64_t> count{};  // the number of ratings, when known
    bool exact = false;              // the rating came as a number from the store's app data

    bool operator==(const RatingReading&) const = default;
};

}  // namespace quorvel
