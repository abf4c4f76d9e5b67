#pragma once
// One stored self-check verdict: a row of table canary, one per day, market and check kind. The
// measuring run writes one after each check and reads the day's rows back to skip what passed.
#include <optional>
#include <string>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Day.h"

namespace quorvel {

class SQLiteRow;

struct CanaryRecord {
    Day day{};
    std::string market{};          // Market::key, as ios:us
    std::string kind{};            // "crosscheck", "name:" followed by an app's store id, or "emptyList"
    std::optional<bool> passed{};  // absent while undecided
    std::string detail{};          // the check's notes
    Instant checkedAt{};           // when the verdict was recorded

    // A row of table canary read as the record of `day`; a NULL verdict is absent. Throws SQLiteError
    // (SQLITE_MISMATCH) for a missing text or an unreadable time.
    static CanaryRecord fromRow(const SQLiteRow& row, Day day);

    bool operator==(const CanaryRecord&) const = default;
};

}  // namespace quorvel
