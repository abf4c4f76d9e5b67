/*
 * Keeps a single AI quota as JSON text under one setting, so that a later run can read back what
 * an earlier one stored. Storing, reading and clearing each run inside orElse with a handler that
 * swallows the failure, so a caller cannot tell a failed read from an absent quota.
 */
#include "QuorvelCore/Database/AIQuotaStore.h"

#include <exception>
#include <string>

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"

namespace quorvel::AIQuotaStore {

namespace {

// The one setting every program reads the remembered quota from; the empty text means none.
constexpr const char* quotaSettingKey = "ai.quota";

}  // namespace

void remember(const QuorvelDatabase& db, const AIQuota& quota) {
    orElse(
        "remembering the AI quota",
        [&] { SettingStore::setSetting(db, quotaSettingKey, writeJSON(JSON(quota), JSONStyle::compact())); },
        [](const std::exception_ptr&) {});
}

std::optional<AIQuota> remembered(const QuorvelDatabase& db, Instant now) {
    return orElse(
        "reading the remembered AI quota",
        [&]() -> std::optional<AIQuota> {
            const std::optional<std::string> text = SettingStore::setting(db, quotaSettingKey);
            // forget leaves an empty text behind rather than no setting, so both cases count as
            // nothing remembered and the empty text never reaches the decoder.
            if (!text || text->empty())
                return std::nullopt;
            std::optional<AIQuota> quota = decoded<AIQuota>(text, "The remembered AI quota");
            if (!quota || !quota->isCurrent(now))
                return std::nullopt;
            return quota;
        },
        [](const std::exception_ptr&) -> std::optional<AIQuota> { return std::nullopt; });
}

void forget(const QuorvelDatabase& db) {
    orElse(
        "forgetting the AI quota", [&] { SettingStore::setSetting(db, quotaSettingKey, ""); },
        [](const std::exception_ptr&) {});
}

}  // namespace quorvel::AIQuotaStore
