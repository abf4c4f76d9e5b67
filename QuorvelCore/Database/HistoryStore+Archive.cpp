// The web archive's share of the store history: the listings read from captures, and the import
// state of each app and source.
#include "QuorvelCore/Database/HistoryStore.h"

#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

namespace quorvel {

void HistoryStore::saveArchivedListing(const QuorvelDatabase& db, int64_t appID, std::string_view capturedAt,
                                       std::string_view address, const ListingSnapshot& snapshot) {
    // Encoded before the write, so that a snapshot that cannot be written stores nothing.
    const std::string fields = writeJSON(JSON(snapshot));
    db.write([&](SQLiteConnection& connection) {
        connection.execute(
            "INSERT OR REPLACE INTO archived_listing (app_id, captured_at, address, fields) VALUES (?, ?, ?, "
            "?)",
            appID, capturedAt, address, fields);
    });
}

std::optional<Day> HistoryStore::latestArchivedDay(const QuorvelDatabase& db, int64_t appID) {
    const std::optional<std::string> newest = db.read([&](SQLiteConnection& connection) {
        return connection.scalar<std::string>(
            "SELECT MAX(captured_at) FROM archived_listing WHERE app_id = ?", appID);
    });
    if (!newest)
        return std::nullopt;
    return ArchivedChange::dayOfStamp(*newest);
}

void HistoryStore::setHistoryStatus(const QuorvelDatabase& db, int64_t appID, HistorySource source,
                                    const HistoryStatus& status, Instant at) {
    const std::string text = status.storedText();
    db.write([&](SQLiteConnection& connection) {
        connection.execute(
            "INSERT OR REPLACE INTO history_status (app_id, source, status, checked_at) VALUES (?, ?, ?, ?)",
            appID, storedValue(source), text, databaseStamp(at));
    });
}

}  // namespace quorvel
