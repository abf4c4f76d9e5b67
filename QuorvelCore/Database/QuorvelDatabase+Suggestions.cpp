/*
 * Keeps the suggested terms for a day, market and prefix as a JSON array in one row, and reads a
 * day's rows for a market back as a map from prefix to terms. Both directions borrow the access of
 * the database passed in, and a row whose text is not an array of strings is left out of the map.
 */
#include "QuorvelCore/Database/QuorvelDatabase+Suggestions.h"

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
            const std::string terms = row.get<std::string>(1);
            // Another program may have written a list this one cannot read: that prefix is asked again.
            try {
                const JSON list = parseJSON(terms);
                if (!list.is_array())
                    continue;
                std::vector<std::string> texts;
                bool readable = true;
                for (const JSON& term : list) {
                    // One element that is not a string drops the whole list: ["a", 1] leaves the
                    // prefix out, since a shortened list would look complete.
                    if (!term.is_string()) {
                        readable = false;
                        break;
                    }
                    texts.push_back(term.get<std::string>());
                }
                // An empty array is stored as an empty list, so a caller can tell it from a prefix
                // that is absent.
                if (readable)
                    lists[row.get<std::string>(0)] = std::move(texts);
            } catch (const JSONError&) {
                // Caught inside the loop, so one unreadable row does not cost the others.
                continue;
            }
        }
        return lists;
    });
}

void SuggestionStore::saveSuggestions(const QuorvelDatabase& db, Day day, std::string_view market,
                                      std::string_view prefix, const std::vector<std::string>& terms,
                                      Instant at) {
    // Built before the write begins, which keeps the transaction down to the insert.
    const std::string list = writeJSON(JSON(terms), JSONStyle::compact());
    db.write([&](SQLiteConnection& connection) {
        connection.execute(
            "INSERT OR REPLACE INTO suggestion (day, market, prefix, terms, fetched_at) VALUES (?, ?, ?, ?, "
            "?)",
            day.string(), std::string(market), std::string(prefix), list, databaseStamp(at));
    });
}

}  // namespace quorvel
