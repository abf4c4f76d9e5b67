#include "QuorvelCore/Database/CompetitorFollow.h"

#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"

namespace quorvel::CompetitorFollow {

std::set<std::string> followed(Store store, const QuorvelDatabase& db) {
    // The app and its searches are written apart: an app stored without them (a follow cut in
    // between, or an app added from the apps page) is measured on nothing, so following it again
    // gives it the searches instead of finding it followed.
    return db.read([store](SQLiteConnection& connection) {
        // The apps of the tracking rows (QuorvelDatabase::trackings), asked of SQL: decoding every
        // row whole to learn only its app was most of the competitors page's read.
        bool mineTrack = false;
        std::set<int64_t> measured;
        connection
            .query(
                "SELECT DISTINCT app.id, app.is_mine FROM tracking\n"
                "JOIN app ON app.id = tracking.app_id\n"
                "JOIN phrase ON phrase.id = tracking.phrase_id\n"
                "JOIN concept ON concept.id = phrase.concept_id\n"
                "JOIN market ON market.id = phrase.market_id\n"
                "WHERE market.enabled = 1 AND app.store = ?",
                std::string(storedValue(store)))
            .forEach([&](const SQLiteRow& row) {
                if (row.get<int64_t>(1) != 0)
                    mineTrack = true;
                else
                    measured.insert(row.get<int64_t>(0));
            });
        std::set<std::string> ids;
        for (const TrackedApp& app : QuorvelDatabase::apps(connection))
            if (!app.isMine && app.store == store && (!mineTrack || (app.id && measured.contains(*app.id))))
                ids.insert(app.storeID);
        return ids;
    });
}

int64_t share(const TrackedApp& app, Day today, const QuorvelDatabase& db) {
    if (!app.id)
        return 0;
    return db.write([&](SQLiteConnection& connection) { return share(app, today, connection); });
}

int64_t share(const TrackedApp& app, Day today, SQLiteConnection& connection) {
    if (!app.id)
        return 0;
    std::set<int64_t> held;
    std::set<int64_t> wanted;
    for (const TrackingRow& row : QuorvelDatabase::trackings(connection)) {
        if (!row.phrase.id)
            continue;
        if (row.app.id == app.id)
            held.insert(*row.phrase.id);
        else if (row.app.isMine && row.app.store == app.store)
            wanted.insert(*row.phrase.id);
    }
    int64_t added = 0;
    const std::string since = today.string();
    for (const int64_t phraseID : wanted) {
        if (held.contains(phraseID))
            continue;
        connection.execute("INSERT OR IGNORE INTO tracking (app_id, phrase_id, since) VALUES (?, ?, ?)",
                           *app.id, phraseID, since);
        ++added;
    }
    return added;
}

}  // namespace quorvel::CompetitorFollow
