#include "QuorvelCore/Database/LastResults.h"

#include <fmt/format.h>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"

namespace quorvel::LastResults {

std::optional<int64_t> count(const QuorvelDatabase& db, int64_t phraseID, Day before) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<int64_t> {
        constexpr const char* answered =
            "sample >= 0 AND status_kind IN ('measured', 'notRanked', 'corrected')";
        const std::optional<std::string> last = connection.scalar<std::string>(
            fmt::format("SELECT MAX(day) FROM observation WHERE phrase_id = ? AND day < ? AND {}", answered),
            phraseID, before.string());
        if (!last)
            return std::nullopt;
        return connection
            .scalar<int64_t>(fmt::format("SELECT MAX(COALESCE(total_count, 0)) FROM observation "
                                         "WHERE phrase_id = ? AND day = ? AND {}",
                                         answered),
                             phraseID, *last)
            .value_or(0);
    });
}

}  // namespace quorvel::LastResults
