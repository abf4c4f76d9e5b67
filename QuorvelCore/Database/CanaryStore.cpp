#include "QuorvelCore/Database/CanaryStore.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"

namespace quorvel {

namespace {

// A later undecided check keeps the day's earlier verdict and its detail; a later decided one
// replaces both.
constexpr std::string_view recordCanarySQL =
    "INSERT INTO canary (day, market, kind, passed, detail, checked_at) VALUES (?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT (day, market, kind) DO UPDATE SET\n"
    "passed = COALESCE(excluded.passed, canary.passed),\n"
    "detail = CASE WHEN excluded.passed IS NULL AND canary.passed IS NOT NULL THEN canary.detail\n"
    "         ELSE excluded.detail END,\n"
    "checked_at = excluded.checked_at";

constexpr std::string_view recordUndecidedSQL =
    "INSERT OR REPLACE INTO canary (day, market, kind, passed, detail, checked_at) "
    "VALUES (?, ?, ?, NULL, ?, ?)";

}  // namespace

void CanaryStore::recordCanary(const QuorvelDatabase& db, const CanaryRecord& record) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute(recordCanarySQL, record.day.string(), record.market, record.kind, record.passed,
                           record.detail, databaseStamp(record.checkedAt));
    });
}

void CanaryStore::recordUndecided(const QuorvelDatabase& db, const CanaryRecord& record) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute(recordUndecidedSQL, record.day.string(), record.market, record.kind, record.detail,
                           databaseStamp(record.checkedAt));
    });
}

std::vector<CanaryRecord> CanaryStore::canaries(const QuorvelDatabase& db, Day day) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<CanaryRecord> records;
        connection.query("SELECT * FROM canary WHERE day = ? ORDER BY market, kind", day.string())
            .forEach([&](const SQLiteRow& row) { records.push_back(RecordRows::canaryRecord(row, day)); });
        return records;
    });
}

}  // namespace quorvel
