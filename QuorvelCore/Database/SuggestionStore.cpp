/*
 * Keeps each autocomplete list as one JSON text in a row per day, market and prefix, and turns the
 * rows of a day and market back into lists by prefix. What saveSuggestions encodes is what
 * suggestions must be able to decode, so both sides have to keep the same form, an array of
 * strings.
 */
#include "QuorvelCore/Database/SuggestionStore.h"

#include "QuorvelCore/Base/Decoded.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

std::map<std::string, std::vector<std::string>> SuggestionStore::suggestions(const QuorvelDatabase& db,
                                                                             Day day,
                                                                             std::string_view market) {
    return db.read([&](SQLiteConnection& connection) {
        std::map<std::string, std::vector<std::string>> lists;
        SQLiteStatement rows =
            connection.query("SELECT prefix, terms FROM suggestion WHERE day = ? AND market = ?",
                             day.string(), std::string(market));
        while (rows.step()) {
            const SQLiteRow row = rows.row();
            // Columns are read by place: 0 is the prefix and 1 the terms, as the statement selects
            // them.
            const std::string terms = row.get<std::string>(1);
            // Another program may have written a list this one cannot read: that prefix is asked again.
            if (std::optional<std::vector<std::string>> texts =
                    decoded<std::vector<std::string>>(terms, "A stored suggestion list"))
                lists[row.get<std::string>(0)] = std::move(*texts);
        }
        return lists;
    });
}

void SuggestionStore::saveSuggestions(const QuorvelDatabase& db, Day day, std::string_view market,
                                      std::string_view prefix, const std::vector<std::string>& terms,
                                      Instant at) {
    // Encoded before the write access is taken, which keeps that access short.
    const std::string list = writeJSON(JSON(terms), JSONStyle::compact());
    db.write([&](SQLiteConnection& connection) {
        // Replacing renews fetched_at together with the terms. An empty list is stored as a row
        // too.
        connection.execute(
            "INSERT OR REPLACE INTO suggestion (day, market, prefix, terms, fetched_at) VALUES (?, ?, ?, ?, "
            "?)",
            day.string(), std::string(market), std::string(prefix), list, databaseStamp(at));
    });
}

}  // namespace quorvel
