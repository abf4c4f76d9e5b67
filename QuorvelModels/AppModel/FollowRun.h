#pragma once
// Progress of a batch follow of competitors.
#include <cstdint>
#include <optional>

namespace quorvel {

struct FollowRun {
    int64_t total = 0;  // apps to follow
    int64_t done = 0;   // apps handled
    int64_t followed = 0;
    bool top = false;  // the run follows the best ones only
    std::optional<int64_t> appID{};
    bool operator==(const FollowRun&) const = default;
};

}  // namespace quorvel
