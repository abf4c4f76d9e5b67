/*
 * Looks up one concept's note on the caller's connection, starting from an empty string that
 * remains when the query gives no row.
 */
#include "QuorvelCore/Database/NoteStore.h"

#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/SQLite.h"

namespace quorvel {

std::string NoteStore::note(SQLiteConnection& connection, int64_t conceptID) {
    std::string note;
    connection.query("SELECT note FROM concept_note WHERE concept_id = ?", conceptID)
        .forEach([&](const SQLiteRow& row) { note = RowDecoding::required<std::string>(row, 0); });
    return note;
}

}  // namespace quorvel
