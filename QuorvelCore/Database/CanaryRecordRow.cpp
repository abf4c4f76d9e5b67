/*
 * Builds a CanaryRecord from a canary row; the day is taken from the caller instead of the row,
 * and a null passed stays a missing verdict.
 */
#include "QuorvelCore/Database/RecordRows.h"

#include "QuorvelCore/Database/RowDecoding.h"

namespace quorvel {

CanaryRecord RecordRows::canaryRecord(const SQLiteRow& row, Day day) {
    return CanaryRecord{
        day,
        RowDecoding::required<std::string>(row, "market"),
        RowDecoding::required<std::string>(row, "kind"),
        RowDecoding::optional<bool>(row, "passed"),
        RowDecoding::required<std::string>(row, "detail"),
        RowDecoding::required<Instant>(row, "checked_at"),
    };
}

}  // namespace quorvel
