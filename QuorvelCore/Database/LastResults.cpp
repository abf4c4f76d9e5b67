#include "QuorvelCore/Database/LastResults.h"

#include <fmt/format.h>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"

namespace quorvel::LastResults {

std::optional<int64_t> count(const QuorvelDatabase& db, int64_t phraseID, Day before) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<int64_t> {
        // A ranked app is a listed result even where no count was stored.
        constexpr const char* listed =
            "sample >= 0 AND status_kind IN ('measured', 'notRanked', 'corrected') "
            "AND (COALESCE(total_count, 0) > 0 OR status_kind = 'measured')";
        const std::optional<std::string> last = connection.scalar<std::string>(
            fmt::format("SELECT MAX(day) FROM observation WHERE phrase_id = ? AND day < ? AND {}", listed),
            phraseID, before.string());
        if (!last)
            return std::nullopt;
        return connection
            .scalar<int64_t>(fmt::format("SELECT MAX(MAX(COALESCE(total_count, 0), CASE WHEN status_kind = "
                                         "'measured' THEN COALESCE(rank, 1) ELSE 0 END)) FROM observation "
                                         "WHERE phrase_id = ? AND day = ? AND {}",
                                         listed),
                             phraseID, *last)
            .value_or(0);
    });
}

}  // namespace quorvel::LastResults
