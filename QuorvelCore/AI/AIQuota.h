#pragma once
// The AI service's quota of proposals as it last reported it, and the one remembered copy of it that
// the programs share through the database between runs.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"

namespace quorvel {

class QuorvelDatabase;

struct AIQuota {
    // The span the count belongs to; the service counts by the month only.
    enum class Period { month };

    int64_t remaining = 0;              // proposals left in the current period; may be negative
    std::optional<Instant> resetsAt{};  // when the count starts again
    Period period = Period::month;

    // Strings::AIService::left of this quota.
    std::string text() const;

    // Still counting at `instant`: no reset instant, or one strictly after it.
    bool isCurrent(Instant instant) const;

    // Stores this quota as the remembered one, replacing any other. A failure is dropped: the
    // remembered quota then stays as it was.
    void remember(const QuorvelDatabase& db) const;
    // The remembered quota while it is current at `now`; none when nothing is remembered, after
    // forget, when the stored text is no quota or cannot be read, or once the reset instant is
    // reached (the stored text is left as it is). Never throws.
    static std::optional<AIQuota> remembered(const QuorvelDatabase& db, Instant now);
    // Clears the remembered quota; a failure is dropped.
    static void forget(const QuorvelDatabase& db);

    bool operator==(const AIQuota&) const = default;
};

// JSON: {"remaining":n,"period":"month","resetsAt":seconds since 2001-01-01 00:00:00 UTC}, "resetsAt"
// left out when absent. Reading requires "remaining" and "period" (only "month") and throws
// DecodingError otherwise.
void to_json(JSON& json, const AIQuota& quota);
void from_json(const JSON& json, AIQuota& quota);

}  // namespace quorvel
