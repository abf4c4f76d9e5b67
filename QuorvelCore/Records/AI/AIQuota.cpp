/*
 * Turns a quota into JSON and back, and tells whether its count still holds at a given instant.
 * Writing and reading share the period text and the reference date, so both directions have to
 * change together.
 */
#include "QuorvelCore/Records/AI/AIQuota.h"

#include <string>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

constexpr const char* monthText = "month";

}  // namespace

bool AIQuota::isCurrent(Instant instant) const {
    // With a reset at second 100 the count is current at 99 and no longer at 100.
    return !resetsAt || *resetsAt > instant;
}

void to_json(JSON& json, const AIQuota& quota) {
    json = JSON::object();
    json["remaining"] = quota.remaining;
    switch (quota.period) {
        case AIQuota::Period::month:
            json["period"] = monthText;
            break;
    }
    if (quota.resetsAt)
        json["resetsAt"] = secondsFrom(referenceDate, *quota.resetsAt);
}

void from_json(const JSON& json, AIQuota& quota) {
    // Decoded into a local first, so a throw leaves the caller's quota unchanged.
    AIQuota read;
    read.remaining = decodeInt64(requiredMember(json, "remaining"));
    const std::string period = decodeString(requiredMember(json, "period"));
    if (period != monthText)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "not a quota period: " + period);
    read.period = AIQuota::Period::month;
    if (const JSON* resetsAt = optionalMember(json, "resetsAt"))
        read.resetsAt = decodeSecondsFrom(referenceDate, *resetsAt);
    quota = read;
}

}  // namespace quorvel
