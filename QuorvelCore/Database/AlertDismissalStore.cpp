/*
 * Records through which day an alert kind and subject stay hidden, and filters alert lists by
 * those records. withoutDismissed reads the whole table into a map once and then looks up each
 * alert by a text key.
 */
#include "QuorvelCore/Database/AlertDismissalStore.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RowDecoding.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/Alerts/Alert.h"

namespace quorvel {

namespace {

// Has to give the same text that readDismissals builds from the columns: kind, one space, subject.
// If only one of the two changed, lookups would miss and dismissed alerts would show again.
std::string keyOf(AlertKind kind, std::string_view subject) {
    return std::string(storedValue(kind)) + " " + std::string(subject);
}

std::map<std::string, Day> readDismissals(SQLiteConnection& connection) {
    std::map<std::string, Day> dismissals;
    SQLiteStatement rows = connection.query("SELECT kind, subject, through FROM alert_dismissal");
    rows.forEach([&](const SQLiteRow& row) {
        std::optional<Day> through = Day::parse(RowDecoding::required<std::string>(row, "through"));
        if (!through)
            throw StorageError::corrupt("alert_dismissal");
        dismissals[RowDecoding::required<std::string>(row, "kind") + " " +
                   RowDecoding::required<std::string>(row, "subject")] = *through;
    });
    return dismissals;
}

}  // namespace

void AlertDismissalStore::dismissAlert(const QuorvelDatabase& db, AlertKind kind, std::string_view subject,
                                       Day through, Instant at) {
    db.write([&](SQLiteConnection& connection) {
        // MAX compares the day texts, which order as the days do: with the 10th stored, dismissing
        // through the 5th keeps the 10th but still takes the new dismissed_at.
        connection.execute(
            "INSERT INTO alert_dismissal (kind, subject, through, dismissed_at) VALUES (?, ?, ?, ?)\n"
            "ON CONFLICT (kind, subject) DO UPDATE SET\n"
            "    through = MAX(alert_dismissal.through, excluded.through),\n"
            "    dismissed_at = excluded.dismissed_at",
            std::string(storedValue(kind)), std::string(subject), through.string(), databaseStamp(at));
    });
}

std::map<std::string, Day> AlertDismissalStore::alertDismissals(const QuorvelDatabase& db) {
    return db.read([](SQLiteConnection& connection) { return readDismissals(connection); });
}

std::vector<Alert> AlertDismissalStore::withoutDismissed(const QuorvelDatabase& db,
                                                         const std::vector<Alert>& alerts) {
    const std::map<std::string, Day> dismissals = alertDismissals(db);
    if (dismissals.empty())
        return alerts;
    std::vector<Alert> kept;
    for (const Alert& alert : alerts) {
        auto found = dismissals.find(keyOf(alert.kind, alert.subject));
        // The through day itself is still hidden: after a dismissal through the 10th, an alert of
        // the 10th is dropped and one of the 11th is kept.
        if (found == dismissals.end() || alert.day > found->second)
            kept.push_back(alert);
    }
    return kept;
}

}  // namespace quorvel
