/*
 * Keeps one quota as JSON text in a database setting and reads it back while it is still current.
 * remember writes through to_json, remembered reads through from_json and then applies isCurrent,
 * and all three database operations go through orElse with a handler that drops the failure. A
 * caller therefore sees a missing quota, not an exception.
 */
#include "QuorvelCore/AI/AIQuota.h"

#include <chrono>
#include <exception>

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase+Settings.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/AIService.h"

namespace quorvel {

namespace {

// The one setting every program reads the remembered quota from; the empty text means none.
constexpr const char* settingKey = "ai.quota";

constexpr const char* monthText = "month";

}  // namespace

std::string AIQuota::text() const {
    return Strings::AIService::left(*this);
}

bool AIQuota::isCurrent(Instant instant) const {
    // Strictly later: a quota that resets at 12:00 is still current at 11:59 and no longer at
    // 12:00. Without a reset instant it never expires.
    return !resetsAt || *resetsAt > instant;
}

void AIQuota::remember(const QuorvelDatabase& db) const {
    orElse(
        "remembering the AI quota",
        [&] { SettingStore::setSetting(db, settingKey, writeJSON(JSON(*this), JSONStyle::compact())); },
        [](const std::exception_ptr&) {});
}

std::optional<AIQuota> AIQuota::remembered(const QuorvelDatabase& db, Instant now) {
    return orElse(
        "reading the remembered AI quota",
        [&]() -> std::optional<AIQuota> {
            const std::optional<std::string> text = SettingStore::setting(db, settingKey);
            if (!text || text->empty())
                return std::nullopt;
            std::optional<AIQuota> quota = decoded<AIQuota>(text, "The remembered AI quota");
            // An expired quota is only hidden, not erased, so asking again with an earlier `now`
            // could still return it.
            if (!quota || !quota->isCurrent(now))
                return std::nullopt;
            return quota;
        },
        [](const std::exception_ptr&) -> std::optional<AIQuota> { return std::nullopt; });
}

void AIQuota::forget(const QuorvelDatabase& db) {
    orElse(
        "forgetting the AI quota", [&] { SettingStore::setSetting(db, settingKey, ""); },
        [](const std::exception_ptr&) {});
}

void to_json(JSON& json, const AIQuota& quota) {
    json = JSON::object();
    json["remaining"] = quota.remaining;
    // No default case: a new period needs its own text here and a matching branch in from_json,
    // which refuses any text it does not know.
    switch (quota.period) {
        case AIQuota::Period::month:
            json["period"] = monthText;
            break;
    }
    if (quota.resetsAt)
        json["resetsAt"] = secondsFrom(referenceDate, *quota.resetsAt);
}

void from_json(const JSON& json, AIQuota& quota) {
    // Filled apart and assigned last, so a throw halfway leaves the caller's quota untouched.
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
