/*
 * Writes alerts to the alert table and reads them back. raise and raiseOrUpdate bind the same
 * values through runAlertInsert and differ only in how their SQL answers a conflict. The reads
 * share alertRows, which decodes each row through RecordRows::alert. unnotifiedAlerts lists an
 * alert while its mark is 0, and markNotified takes it off that list.
 */
#include "QuorvelCore/Database/AlertStore.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RecordRows.h"
#include "QuorvelCore/Records/Alerts/Alert.h"

namespace quorvel {

namespace {

// OR IGNORE turns a conflict with an existing row into no inserted row instead of an error, which
// raise relies on for its answer.
constexpr std::string_view raiseSQL =
    "INSERT OR IGNORE INTO alert (day, kind, subject, message, created_at, notified) VALUES (?, ?, ?, ?, ?, "
    "?)";

// A changed message clears the delivered mark so that the alert is delivered again; the first raising's
// created_at stays.
constexpr std::string_view raiseOrUpdateSQL =
    "INSERT INTO alert (day, kind, subject, message, created_at, notified) VALUES (?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT (day, kind, subject) DO UPDATE SET\n"
    "    notified = CASE WHEN alert.message = excluded.message THEN alert.notified ELSE 0 END,\n"
    "    message = excluded.message";

// The bound values follow the column list that both statements share, so a new column has to be
// added in all three places. alert.id is not bound.
int64_t runAlertInsert(SQLiteConnection& connection, std::string_view sql, const Alert& alert) {
    return connection.execute(sql, alert.day.string(), storedValue(alert.kind), alert.subject, alert.message,
                              databaseStamp(alert.createdAt), alert.notified);
}

// The SQL has to select every column that RecordRows::alert reads. A row that does not decode
// throws out of the loop, so no partial list is returned.
template <typename... Args>
std::vector<Alert> alertRows(SQLiteConnection& connection, std::string_view sql, const Args&... args) {
    std::vector<Alert> alerts;
    connection.query(sql, args...).forEach([&](const SQLiteRow& row) {
        alerts.push_back(RecordRows::alert(row));
    });
    return alerts;
}

}  // namespace

bool AlertStore::raise(const QuorvelDatabase& db, const Alert& alert) {
    return db.write(
        [&](SQLiteConnection& connection) { return runAlertInsert(connection, raiseSQL, alert) >= 1; });
}

// The incoming alert's own delivered mark counts only for a new row; on a conflict the mark is the
// stored one or 0.
void AlertStore::raiseOrUpdate(const QuorvelDatabase& db, const Alert& alert) {
    db.write([&](SQLiteConnection& connection) { runAlertInsert(connection, raiseOrUpdateSQL, alert); });
}

std::vector<Alert> AlertStore::unnotifiedAlerts(const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& connection) {
        return alertRows(connection, "SELECT * FROM alert WHERE notified = 0 ORDER BY id");
    });
}

std::vector<Alert> AlertStore::alerts(const QuorvelDatabase& db, Day day) {
    return db.read([&](SQLiteConnection& connection) {
        return alertRows(connection, "SELECT * FROM alert WHERE day = ? ORDER BY id", day.string());
    });
}

std::vector<Alert> AlertStore::alerts(const QuorvelDatabase& db, Day from, Day to) {
    // Day texts order as the days do, so the text comparison is a day range.
    return db.read([&](SQLiteConnection& connection) {
        return alertRows(connection, "SELECT * FROM alert WHERE day >= ? AND day <= ? ORDER BY day, id",
                         from.string(), to.string());
    });
}

void AlertStore::markNotified(const QuorvelDatabase& db, const std::vector<int64_t>& ids) {
    if (ids.empty())
        return;
    db.write([&](SQLiteConnection& connection) {
        // One execution per id, so a long list never nears SQLite's limit on parameters.
        SQLiteStatement update = connection.prepare("UPDATE alert SET notified = 1 WHERE id = ?");
        for (int64_t id : ids) {
            // SQLite refuses new bindings on a statement that has been stepped until it is reset.
            update.reset();
            update.bind(1, id);
            // An id that matches no row updates nothing and is not an error.
            update.run();
        }
    });
}

}  // namespace quorvel
