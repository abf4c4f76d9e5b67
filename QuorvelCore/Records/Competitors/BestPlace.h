#pragma once
// A competitor's best place in the searches that found it.
#include <cstdint>
#include <string>

namespace quorvel {

struct BestPlace {
    int64_t rank = 0;  // 1 to 10
    std::string keyword{};
    std::string country{};
    bool operator==(const BestPlace&) const = default;
};

}  // namespace quorvel
