#include "QuorvelCore/Database/CanaryStore.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"

namespace quorvel {

namespace {

// A later check takes the new detail and time; its verdict only when it has one, so a later
// undecided check keeps the day's earlier verdict and a later pass or failure replaces it.
constexpr std::string_view recordCanarySQL =
    "INSERT INTO canary (day, market, kind, passed, detail, checked_at) VALUES (?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT (day, market, kind) DO UPDATE SET\n"
    "passed = COALESCE(excluded.passed, canary.passed),\n"
    "detail = excluded.detail,\n"
    "checked_at = excluded.checked_at";

}  // namespace

void CanaryStore::recordCanary(const QuorvelDatabase& db, const CanaryRecord& record) {
    db.write([&](SQLiteConnection& connection) {
        connection.execute(recordCanarySQL, record.day.string(), record.market, record.kind, record.passed,
                           record.detail, databaseStamp(record.checkedAt));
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
