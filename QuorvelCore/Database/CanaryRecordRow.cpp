#include "QuorvelCore/Records/CanaryRecord.h"

#include "QuorvelCore/Database/RowDecoding.h"

namespace quorvel {

CanaryRecord CanaryRecord::fromRow(const SQLiteRow& row, Day day) {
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
