#pragma once
// What one of the user's apps does, in the user's own short words: the AI listing proposer writes
// from it and the launch plan shows it. At most one per app (table app_brief).
#include <cstdint>
#include <string>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {

struct AppBrief {
    // The most characters (as the user sees them, not bytes) a brief keeps.
    static constexpr int64_t limit = 500;

    int64_t appID = 0;
    std::string text{};  // already trimmed, at most `limit` characters
    Instant updated{};   // when it was last saved

    bool operator==(const AppBrief&) const = default;
};

}  // namespace quorvel
