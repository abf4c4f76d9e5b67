/*
 * Builds an Alert from one row of the alert table, reading the columns by name, so their order in
 * the query does not matter.
 */
#include "QuorvelCore/Database/RecordRows.h"

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

Alert RecordRows::alert(const SQLiteRow& row) {
    auto day = Day::parse(RowDecoding::required<std::string>(row, "day"));
    auto kind = parseAlertKind(RowDecoding::required<std::string>(row, "kind"));
    // Checked before either value is dereferenced below; one unreadable day or kind rejects the
    // whole row.
    if (!day || !kind)
        throw StorageError::corrupt("alert");
    Alert alert;
    alert.id = RowDecoding::optional<int64_t>(row, "id");
    alert.day = *day;
    alert.kind = *kind;
    alert.subject = RowDecoding::required<std::string>(row, "subject");
    alert.message = RowDecoding::required<std::string>(row, "message");
    alert.createdAt = RowDecoding::required<Instant>(row, "created_at");
    alert.notified = RowDecoding::required<bool>(row, "notified");
    return alert;
}

}  // namespace quorvel
