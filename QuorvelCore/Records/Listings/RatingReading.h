#pragma once
// One day's average star rating of an app in a country, as kept in table rating_day.
#include <cstdint>
#include <optional>

#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

namespace quorvel {

struct RatingReading {
    Day day{};
    double rating = 0;               // above 0
    std::optional<int64_t> count{};  // the number of ratings, when known
    bool exact = false;              // the rating came as a number from the store's app data

    // The day's rating from a listing read: the store's own figures when the face has a rating above 0
    // and a count that is not 0 (exact); else the snapshot's rating text above 0 with its count text
    // (not exact), nothing when that count reads 0; else nothing.
    static std::optional<RatingReading> from(Day day, const std::optional<AppFace>& face,
                                             const std::optional<ListingSnapshot>& snapshot);

    bool operator==(const RatingReading&) const = default;
};

}  // namespace quorvel
