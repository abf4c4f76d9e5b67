#pragma once
// An app's downloads from the developer's own store account: the 30 days that end on the newest
// day with data, and the 30 before them.
#include <cstdint>
#include <optional>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct StoreDownloads {
    int64_t last30 = 0;
    // Absent when the data do not reach back to the first day of the earlier window.
    std::optional<int64_t> previous30{};
    Day lastDay{};  // the newest day that has download data

    bool operator==(const StoreDownloads&) const = default;
};

}  // namespace quorvel
