/*
 * Keeps one state text per day and key, passing the text through without parsing it. All three
 * functions turn the day into text with day.string(), and saving and reading must keep using the
 * same form, or stored rows would no longer be found.
 */
#include "QuorvelCore/Database/HostDayStore.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

std::optional<std::string> HostDayStore::hostDayState(const QuorvelDatabase& db, Day day,
                                                      std::string_view key) {
    return db.read([&](SQLiteConnection& connection) {
        return connection.scalar<std::string>("SELECT state FROM host_day WHERE day = ? AND host = ?",
                                              day.string(), key);
    });
}

void HostDayStore::saveHostDayState(const QuorvelDatabase& db, Day day, std::string_view key,
                                    std::string_view state) {
    db.write([&](SQLiteConnection& connection) {
        // Replaces the whole row, so a caller changing part of a state must pass the complete
        // text.
        connection.execute("INSERT OR REPLACE INTO host_day (day, host, state) VALUES (?, ?, ?)",
                           day.string(), key, state);
    });
}

std::vector<std::pair<std::string, std::string>> HostDayStore::hostDayStates(const QuorvelDatabase& db,
                                                                             Day day) {
    return db.read([&](SQLiteConnection& connection) {
        std::vector<std::pair<std::string, std::string>> rows;
        // A day without rows gives an empty list, not an error.
        connection.query("SELECT host, state FROM host_day WHERE day = ? ORDER BY host", day.string())
            .forEach([&](const SQLiteRow& row) { rows.emplace_back(row.text(0), row.text(1)); });
        return rows;
    });
}

}  // namespace quorvel
