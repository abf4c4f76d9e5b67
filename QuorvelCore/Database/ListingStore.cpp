/*
 * Stores one JSON snapshot of a listing per app, country and day and one row per changed field,
 * and reads both back. Snapshots pass through encode on the way in and decode on the way out, so
 * the two must stay inverse. The write paths share insertSnapshot and insertChange, which work on
 * a connection that db.write already holds. That lets saveListing put the snapshot, store app,
 * rating, changes and experiment into one write, where the experiment needs the id its change has
 * just been given.
 */
#include "QuorvelCore/Database/ListingStore.h"

#include <algorithm>
#include <string_view>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/ExperimentStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RatingStore.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Records/Listings/ExperimentWindow.h"

namespace quorvel {

namespace {

// OR REPLACE swaps the whole row, so a second reading of the same day renews taken_at along with
// fields.
constexpr std::string_view saveSnapshotSQL =
    "INSERT OR REPLACE INTO snapshot (day, app_id, country, fields, taken_at) VALUES (?, ?, ?, ?, ?)";

constexpr std::string_view insertChangeSQL =
    "INSERT INTO change_event (app_id, country, field, before, after, day) VALUES (?, ?, ?, ?, ?, ?)";

// Days are compared as text, which works because day texts order as the days do. With snapshots on
// days 3, 5 and 8 and a bound of 8, the strict comparison leaves 3 and 5, and the descending order
// picks 5.
constexpr std::string_view lastSnapshotSQL =
    "SELECT day, fields FROM snapshot WHERE app_id = ? AND country = ? AND day < ? ORDER BY day DESC LIMIT 1";

constexpr std::string_view snapshotSQL =
    "SELECT fields FROM snapshot WHERE app_id = ? AND country = ? AND day = ?";

// changes() joins these three pieces. The leading spaces of the later two keep the words apart,
// and the country condition has to come before ORDER BY.
constexpr std::string_view changesSQL = "SELECT * FROM change_event WHERE app_id = ?";
constexpr std::string_view changesCountrySQL = " AND country = ?";
constexpr std::string_view changesOrderSQL = " ORDER BY day, id";

std::string encode(const ListingSnapshot& snapshot) {
    JSON json = snapshot;
    return writeJSON(json, JSONStyle::compact());
}

ListingSnapshot decode(const std::string& text) {
    return parseStoredJSON(text).get<ListingSnapshot>();
}

void insertSnapshot(SQLiteConnection& connection, Day day, int64_t appID, const std::string& country,
                    const std::string& fields, Instant takenAt) {
    connection.execute(saveSnapshotSQL, day.string(), appID, country, fields, databaseStamp(takenAt));
}

// The id passed in is not bound, so saving an event that was read from the table adds a second row
// instead of updating the first.
ChangeEvent insertChange(SQLiteConnection& connection, const ChangeEvent& event) {
    connection.execute(insertChangeSQL, event.appID, event.country, storedValue(event.field), event.before,
                       event.after, event.day.string());
    ChangeEvent saved = event;
    // Read straight after the insert, because another insert on this connection would change the
    // answer.
    saved.id = connection.lastInsertRowID();
    return saved;
}

}  // namespace

void ListingStore::saveSnapshot(const QuorvelDatabase& db, Day day, int64_t appID, const std::string& country,
                                const ListingSnapshot& snapshot, Instant takenAt) {
    // Encoded before db.write, so a snapshot that fails to encode throws before write access is
    // taken.
    std::string fields = encode(snapshot);
    db.write([&](SQLiteConnection& connection) {
        insertSnapshot(connection, day, appID, country, fields, takenAt);
    });
}

std::vector<ChangeEvent> ListingStore::saveListing(const QuorvelDatabase& db, Day day, int64_t appID,
                                                   const std::string& country,
                                                   const ListingSnapshot& snapshot, Instant takenAt,
                                                   const std::optional<StoreApp>& storeApp,
                                                   const std::vector<ChangeEvent>& changes,
                                                   bool opensExperiment,
                                                   const std::optional<RatingReading>& rating) {
    std::string fields = encode(snapshot);
    return db.write([&](SQLiteConnection& connection) {
        insertSnapshot(connection, day, appID, country, fields, takenAt);
        if (storeApp)
            StoreAppStore::insertStoreApps(connection, {*storeApp});
        if (rating)
            RatingStore::keepRating(connection, appID, country, *rating);
        std::vector<ChangeEvent> saved;
        saved.reserve(changes.size());
        for (const ChangeEvent& event : changes)
            saved.push_back(insertChange(connection, event));
        // The changes must be inserted before this step, since the experiment points at a saved
        // change by its new id. Of changes A, B and C where B and C can open one, it is attached
        // to B. When none qualifies, no experiment is saved and the rest of the write stands.
        if (opensExperiment) {
            auto first = std::find_if(saved.begin(), saved.end(), [](const ChangeEvent& event) {
                return ExperimentWindow::opens(event.field);
            });
            if (first != saved.end()) {
                // insertChange filled the id of every element in saved, so the dereference holds.
                // The experiment starts on the listing's day, not the event's own. With 28 days to
                // the verdict, a start on the 2nd falls due on the 30th.
                ExperimentStore::save(connection, Experiment{std::nullopt, *first->id, appID, country, day,
                                                             day.adding(ExperimentWindow::verdictDay)});
            }
        }
        return saved;
    });
}

std::optional<std::pair<Day, ListingSnapshot>> ListingStore::lastSnapshot(const QuorvelDatabase& db,
                                                                          int64_t appID,
                                                                          const std::string& country,
                                                                          Day before) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<std::pair<Day, ListingSnapshot>> {
        SQLiteStatement statement = connection.query(lastSnapshotSQL, appID, country, before.string());
        if (!statement.step())
            return std::nullopt;
        SQLiteRow row = statement.row();
        std::optional<Day> day = Day::parse(RowDecoding::required<std::string>(row, "day"));
        // A day text that does not parse is thrown as corrupt, because answering nothing would
        // look the same as an app with no earlier snapshot.
        if (!day)
            throw StorageError::corrupt("snapshot day");
        return std::pair{*day, decode(RowDecoding::required<std::string>(row, "fields"))};
    });
}

std::optional<ListingSnapshot> ListingStore::snapshot(const QuorvelDatabase& db, int64_t appID,
                                                      const std::string& country, Day day) {
    return db.read([&](SQLiteConnection& connection) -> std::optional<ListingSnapshot> {
        SQLiteStatement statement = connection.query(snapshotSQL, appID, country, day.string());
        if (!statement.step())
            return std::nullopt;
        return decode(RowDecoding::required<std::string>(statement.row(), "fields"));
    });
}

ChangeEvent ListingStore::save(const QuorvelDatabase& db, const ChangeEvent& event) {
    return db.write([&](SQLiteConnection& connection) { return insertChange(connection, event); });
}

std::vector<ChangeEvent> ListingStore::changes(const QuorvelDatabase& db, int64_t appID,
                                               const std::optional<std::string>& country) {
    std::string sql(changesSQL);
    if (country)
        sql += changesCountrySQL;
    sql += changesOrderSQL;
    return db.read([&](SQLiteConnection& connection) {
        SQLiteStatement statement = connection.prepare(sql);
        statement.bind(1, appID);
        // The second placeholder exists only when the country condition was appended, so this test
        // must stay the same as the one that built the SQL.
        if (country)
            statement.bind(2, *country);
        std::vector<ChangeEvent> events;
        statement.forEach([&](const SQLiteRow& row) { events.push_back(RecordRows::changeEvent(row)); });
        return events;
    });
}

}  // namespace quorvel
