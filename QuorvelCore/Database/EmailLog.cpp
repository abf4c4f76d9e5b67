/*
 * Keeps the outcome of alert e-mails by key. emailed tells which keys already have a row,
 * noteEmailed writes the rows with their outcome, and pruneEmailed drops old ones, after which a
 * key counts as not e-mailed. Outcomes pass through storedValue on the way in and
 * parseEmailOutcome on the way out.
 */
#include "QuorvelCore/Database/EmailLog.h"

#include <algorithm>

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

std::string_view storedValue(EmailOutcome outcome) {
    switch (outcome) {
        case EmailOutcome::sent:
            return "sent";
        case EmailOutcome::duplicate:
            return "duplicate";
        case EmailOutcome::refused:
            return "refused";
        case EmailOutcome::nothing:
            return "nothing";
    }
    // Reached only by a value outside the four cases, such as a number cast to the enum.
    return "nothing";
}

std::optional<EmailOutcome> parseEmailOutcome(std::string_view text) {
    // Compares with storedValue's own texts, so the two directions agree; a new outcome must join
    // this list too, or its stored text reads as none.
    for (EmailOutcome outcome :
         {EmailOutcome::sent, EmailOutcome::duplicate, EmailOutcome::refused, EmailOutcome::nothing}) {
        if (storedValue(outcome) == text)
            return outcome;
    }
    return std::nullopt;
}

namespace EmailLog {

namespace {

// Keeps each statement under SQLite's bound-parameter limit.
constexpr size_t slice = 500;

}  // namespace

std::set<std::string> emailed(const QuorvelDatabase& db, const std::vector<std::string>& keys) {
    if (keys.empty())
        return {};
    return db.read([&](SQLiteConnection& connection) {
        std::set<std::string> found;
        for (size_t first = 0; first < keys.size(); first += slice) {
            // With 1200 keys the slices hold 500, 500 and 200, and each statement gets just as
            // many placeholders.
            const size_t count = std::min(slice, keys.size() - first);
            std::string sql = "SELECT key FROM alert_email WHERE key IN (";
            for (size_t i = 0; i < count; ++i)
                sql += i == 0 ? "?" : ", ?";
            sql += ")";
            SQLiteStatement statement = connection.prepare(sql);
            // Parameters count from 1 in each statement while the keys go on: in the second slice
            // parameter 1 is keys[500].
            for (size_t i = 0; i < count; ++i)
                statement.bind(static_cast<int>(i + 1), std::string_view(keys[first + i]));
            statement.forEach([&](const SQLiteRow& row) { found.insert(row.text(0)); });
        }
        return found;
    });
}

std::optional<EmailOutcome> emailOutcome(const QuorvelDatabase& db, const std::string& key) {
    const std::optional<std::string> text = db.read([&](SQLiteConnection& connection) {
        return connection.scalar<std::string>("SELECT outcome FROM alert_email WHERE key = ?", key);
    });
    return text ? parseEmailOutcome(*text) : std::nullopt;
}

void noteEmailed(const QuorvelDatabase& db, const std::vector<std::string>& keys, std::string_view kind,
                 const Day& day, EmailOutcome outcome, Instant at) {
    if (keys.empty())
        return;
    db.write([&](SQLiteConnection& connection) {
        for (const std::string& key : keys)
            connection.execute(
                "INSERT OR REPLACE INTO alert_email (key, kind, day, outcome, at) VALUES (?, ?, ?, ?, ?)",
                key, std::string(kind), day.string(), std::string(storedValue(outcome)), databaseStamp(at));
    });
}

void pruneEmailed(const QuorvelDatabase& db, const Day& day) {
    db.write([&](SQLiteConnection& connection) {
        // Compares day texts, which sort as their days do; rows of the day itself stay.
        connection.execute("DELETE FROM alert_email WHERE day < ?", day.string());
    });
}

}  // namespace EmailLog

}  // namespace quorvel
