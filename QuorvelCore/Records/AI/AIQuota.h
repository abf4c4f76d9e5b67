#pragma once
// The AI service's quota of proposals as it last reported it. The programs share one remembered copy
// through the database (AIQuotaStore).
#include <cstdint>
#include <optional>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"

namespace quorvel {

struct AIQuota {
    // The span the count belongs to; the service counts by the month only.
    enum class Period { month };

    int64_t remaining = 0;              // proposals left in the current period; may be negative
    std::optional<Instant> resetsAt{};  // when the count starts again
    Period period = Period::month;

    // Still counting at `instant`: no reset instant, or one strictly after it.
    bool isCurrent(Instant instant) const;

    bool operator==(const AIQuota&) const = default;
};

// JSON: {"remaining":n,"period":"month","resetsAt":seconds since 2001-01-01 00:00:00 UTC}, "resetsAt"
// left out when absent. Reading requires "remaining" and "period" (only "month") and throws
// DecodingError otherwise.
void to_json(JSON& json, const AIQuota& quota);
void from_json(const JSON& json, AIQuota& quota);

}  // namespace quorvel
