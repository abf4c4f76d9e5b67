/*
 * Finds the largest result count that a phrase's earlier observations give evidence for.
 */
#include "QuorvelCore/Database/LastResults.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"

namespace quorvel::LastResults {

std::optional<int64_t> most(const QuorvelDatabase& db, int64_t phraseID, Day before) {
    return db.read([&](SQLiteConnection& connection) {
        // The inner MAX picks per row, the outer across rows. A measured rank 12 with total 10
        // counts as 12; without COALESCE one NULL would void the row.
        return connection.scalar<int64_t>(
            "SELECT MAX(MAX(COALESCE(total_count, 0), "
            "CASE WHEN status_kind = 'measured' THEN COALESCE(rank, 1) ELSE 0 END)) "
            "FROM observation WHERE phrase_id = ? AND day < ? AND sample >= 0 "
            "AND status_kind IN ('measured', 'notRanked', 'corrected')",
            phraseID, before.string());
    });
}

}  // namespace quorvel::LastResults
