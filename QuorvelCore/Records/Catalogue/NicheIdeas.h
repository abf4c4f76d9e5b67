#pragma once
// App ideas kept for a niche run: what the AI proposed over the run's best openings, as stored.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"

namespace quorvel::NicheIdeas {

struct Idea {
    std::string title{};
    std::vector<std::string> phrases{};  // phrases of the run the idea rests on
    std::string why{};

    bool operator==(const Idea&) const = default;
};

// The ideas of one run, in their order, and when they were asked for.
struct Kept {
    int64_t runID = 0;
    std::vector<Idea> ideas{};
    Instant askedAt{};

    bool operator==(const Kept&) const = default;
};

}  // namespace quorvel::NicheIdeas
