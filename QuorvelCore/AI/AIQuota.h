#pragma once
// The AI service's quota of proposals as it last reported it.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {

struct AIQuota {
    int64_t remaining = 0;              // proposals left in the current month; may be negative
    std::optional<Instant> resetsAt{};  // when the count starts again

    // Strings::AIService::left of this quota.
    std::string text() const;

    bool operator==(const AIQuota&) const = default;
};

}  // namespace quorvel
