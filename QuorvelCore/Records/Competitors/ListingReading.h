#pragma once
// How one competitor's listing is being read: since which day, and in which countries lately.
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct ListingReading {
    Day since{};                           // the first day with a snapshot of the app, in any country
    std::vector<std::string> countries{};  // read on or after the day asked for, in the country order

    bool operator==(const ListingReading&) const = default;
};

}  // namespace quorvel
