/*
 * Keeps the links between apps and their competitors, and finds the phrases a candidate ranks well
 * on. topTenPhrases runs two prepared queries for each candidate inside one read and merges their
 * phrases into one set, while recordCompetitor and competitorLinks write competitor_app and read
 * it back as a map. Days are bound as text, so the range tests compare strings.
 */
#include "QuorvelCore/Database/CompetitorStore.h"

#include <string>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"

namespace quorvel {

std::map<int64_t, std::set<int64_t>> CompetitorStore::topTenPhrases(const QuorvelDatabase& db,
                                                                    const std::vector<TrackedApp>& apps,
                                                                    Day from, Day to) {
    std::map<int64_t, std::set<int64_t>> result;
    db.read([&](SQLiteConnection& connection) {
        // Both walk an index keyed by the app, then the day: only the candidate's own top-ten places.
        SQLiteStatement listed = connection.prepare(
            "SELECT DISTINCT phrase_id FROM serp WHERE store_id = ? AND day >= ? AND day <= ? AND rank <= "
            "10");
        // Only rows with sample -1, the finals, and a measured status count, so a day's other
        // samples add no phrase.
        SQLiteStatement measured = connection.prepare(
            "SELECT DISTINCT phrase_id FROM observation WHERE app_id = ? AND day >= ? AND day <= ? AND "
            "sample = -1 AND status_kind = 'measured' AND rank <= 10");
        const std::string first = from.string(), last = to.string();
        for (const TrackedApp& app : apps) {
            if (!app.id)
                continue;
            // The entry is made before either query runs, and a phrase found by both lands in the
            // set once.
            std::set<int64_t>& phrases = result[*app.id];
            // A statement already stepped for the app before must be reset before new values can
            // be bound.
            listed.reset();
            listed.bindAll(app.storeID, first, last);
            listed.forEach(
                [&](const SQLiteRow& row) { phrases.insert(RowDecoding::required<int64_t>(row, 0)); });
            measured.reset();
            measured.bindAll(*app.id, first, last);
            measured.forEach(
                [&](const SQLiteRow& row) { phrases.insert(RowDecoding::required<int64_t>(row, 0)); });
        }
    });
    return result;
}

void CompetitorStore::recordCompetitor(const QuorvelDatabase& db, int64_t competitorID, int64_t appID,
                                       Day since) {
    if (competitorID == appID)
        return;
    db.write([&](SQLiteConnection& connection) {
        // The arguments come competitor first but are bound app first, in the order of the
        // columns; swapping them would turn the link round.
        connection.execute(
            "INSERT OR IGNORE INTO competitor_app (app_id, competitor_id, since) VALUES (?, ?, ?)", appID,
            competitorID, since.string());
    });
}

std::map<int64_t, std::set<int64_t>> CompetitorStore::competitorLinks(const QuorvelDatabase& db) {
    std::map<int64_t, std::set<int64_t>> links;
    db.read([&](SQLiteConnection& connection) {
        SQLiteStatement rows = connection.query("SELECT app_id, competitor_id FROM competitor_app");
        rows.forEach([&](const SQLiteRow& row) {
            links[RowDecoding::required<int64_t>(row, "app_id")].insert(
                RowDecoding::required<int64_t>(row, "competitor_id"));
        });
    });
    return links;
}

}  // namespace quorvel
