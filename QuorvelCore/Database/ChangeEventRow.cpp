/*
 * Builds a ChangeEvent from a change_event row, reading columns by name and refusing a row whose
 * field or day text does not parse.
 */
#include "QuorvelCore/Database/RecordRows.h"

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

ChangeEvent RecordRows::changeEvent(const SQLiteRow& row) {
    auto field = parseListingField(RowDecoding::required<std::string>(row, "field"));
    auto day = Day::parse(RowDecoding::required<std::string>(row, "day"));
    if (!field || !day)
        throw StorageError::corrupt("change_event");
    ChangeEvent event;
    event.id = RowDecoding::optional<int64_t>(row, "id");
    event.appID = RowDecoding::required<int64_t>(row, "app_id");
    event.country = RowDecoding::required<std::string>(row, "country");
    event.field = *field;
    // before and after may each be null in the table and are then left without a value, which is
    // not the same as an empty text.
    event.before = RowDecoding::optional<std::string>(row, "before");
    event.after = RowDecoding::optional<std::string>(row, "after");
    event.day = *day;
    return event;
}

}  // namespace quorvel
