#pragma once
// The AI service's quota of listing proposals as it last reported it.
#include <cstdint>
#include <optional>

#include "QuorvelCore/Base/Time.h"

namespace quorvel {

struct AIQuota {
    enum class Period { monthly };

    // Proposals left this month; the service may report 0 or less once it is spent.
    int64_t remaining = 0;
    Period period = Period::monthly;
    // When the monthly allowance renews, when the service says.
    std::optional<Instant> resetsAt{};

    bool operator==(const AIQuota&) const = default;
};

}  // namespace quorvel
