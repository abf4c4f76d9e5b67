#pragma once
#include <cstdint>
#include <string>

#include "QuorvelCore/Records/Competitors/YourPlace.h"

namespace quorvel {

// A search in which a competitor stands ahead of the user's app.
struct Lead {
    std::string keyword{};
    std::string country{};
    int64_t rank = 0;  // the competitor's place
    YourPlace yours{};
    bool operator==(const Lead&) const = default;
};

}  // namespace quorvel
