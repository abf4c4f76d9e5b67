/*
 * Decodes a tracked app from a row by column name, so the select may order its columns freely but
 * must supply all six.
 */
#include "QuorvelCore/Database/RecordRows.h"

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel {

TrackedApp RecordRows::trackedApp(const SQLiteRow& row) {
    TrackedApp app;
    // Text that names no known store makes the row corrupt, as there is no default to fall back
    // on.
    auto store = parseStore(RowDecoding::required<std::string>(row, "store"));
    if (!store)
        throw StorageError::corrupt("app store");
    app.store = *store;
    app.id = RowDecoding::optional<int64_t>(row, "id");
    app.storeID = RowDecoding::required<std::string>(row, "store_id");
    app.name = RowDecoding::required<std::string>(row, "name");
    app.isMine = RowDecoding::required<bool>(row, "is_mine");
    app.label = RowDecoding::optional<std::string>(row, "label");
    return app;
}

}  // namespace quorvel
