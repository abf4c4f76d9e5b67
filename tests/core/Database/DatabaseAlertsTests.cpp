/*
 * Checks how alerts and settings are stored, on an in-memory database made anew for each test. An
 * alert is known by its day, kind and subject together: raise keeps the first one stored,
 * raiseOrUpdate replaces its message and decides whether it is to be delivered again, and
 * markNotified marks the ids it gets as delivered. The tests then read back whole lists, where ids
 * count from 1 in the order of storing. The settings tests build on the same fixture and cover
 * absent keys and removal by prefix and value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/Alerts/Alert.h"

using namespace quorvel;

namespace quorvel {
// Readable failures; internal linkage so that no other test's printer clashes.
static void PrintTo(const Alert& alert, std::ostream* out) {
    *out << "{id " << (alert.id ? std::to_string(*alert.id) : "-") << ", " << alert.day.string() << ", "
         << storedValue(alert.kind) << ", \"" << alert.subject << "\", \"" << alert.message << "\", "
         << databaseStamp(alert.createdAt) << ", notified " << alert.notified << "}";
}
}  // namespace quorvel

namespace {

Instant at(const char* stamp) {
    return parseDatabaseStamp(stamp).value();
}

Alert alertOf(Day day, AlertKind kind, std::string subject, std::string message,
              Instant createdAt = at("2024-05-01 08:00:00.000"), bool notified = false) {
    return Alert{std::nullopt, day, kind, std::move(subject), std::move(message), createdAt, notified};
}

// The alert as stored with its id.
Alert withID(Alert alert, int64_t id) {
    alert.id = id;
    return alert;
}

class DatabaseAlerts : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    void sql(const std::string& text) const {
        db->write([&](SQLiteConnection& connection) { connection.executeScript(text); });
    }
};

class DatabaseSettings : public DatabaseAlerts {
  protected:
    std::vector<std::string> keys() const {
        return db->read([](SQLiteConnection& connection) {
            std::vector<std::string> keys;
            // The expected lists rely on this order, which goes by bytes: "X.d" comes before
            // "x.a", "x.e" before "xa", and "é" after them all.
            connection.query("SELECT key FROM setting ORDER BY key").forEach([&](const SQLiteRow& row) {
                keys.push_back(row.text(0));
            });
            return keys;
        });
    }
};

const Day may1{2024, 5, 1};
const Day may2{2024, 5, 2};
const Day may3{2024, 5, 3};

}  // namespace

TEST_F(DatabaseAlerts, RaiseStoresTheFirstAndLeavesItAsItWas) {
    Alert first = alertOf(may1, AlertKind::bigMove, "42", "first", at("2024-05-01 08:00:00.000"));
    EXPECT_TRUE(AlertStore::raise(*db, first));
    // As the first row the alert has id 1. It is marked delivered so that the second raise has a
    // mark it could clear.
    AlertStore::markNotified(*db, {1});

    // Another id, message, instant and notified mark change nothing of the stored alert.
    Alert again = alertOf(may1, AlertKind::bigMove, "42", "second", at("2024-05-01 09:00:00.000"), false);
    again.id = 77;
    EXPECT_FALSE(AlertStore::raise(*db, again));

    Alert stored = withID(first, 1);
    stored.notified = true;
    EXPECT_EQ(AlertStore::alerts(*db, may1), std::vector<Alert>{stored});
}

// An alert stays delivered only if it already was and its message is the same. In each case the
// mark given with the second call is the opposite of the expected one, so a store that copied it
// would fail.
TEST_F(DatabaseAlerts, RaiseOrUpdateDeliversAChangedMessageAgain) {
    struct Case {
        const char* name;
        bool storedNotified;
        const char* newMessage;
        bool givenNotified;
        bool expectedNotified;
    };
    const Case cases[] = {
        {"delivered, same message: stays delivered", true, "3 days missing", false, true},
        {"delivered, new message: to deliver again", true, "4 days missing", true, false},
        {"not delivered, same message: still to deliver", false, "3 days missing", true, false},
        {"not delivered, new message: still to deliver", false, "4 days missing", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = QuorvelDatabase::inMemory();
        Alert stored = alertOf(may1, AlertKind::daysMissing, "2024-04-28", "3 days missing",
                               at("2024-05-01 08:00:00.000"), c.storedNotified);
        AlertStore::raiseOrUpdate(*db, stored);

        AlertStore::raiseOrUpdate(*db, alertOf(may1, AlertKind::daysMissing, "2024-04-28", c.newMessage,
                                               at("2024-05-01 12:00:00.000"), c.givenNotified));

        // Everything but message and mark comes from the first call: the id and the instant of
        // 08:00 stay, and the 12:00 of the second call is dropped.
        Alert expected = withID(stored, 1);
        expected.message = c.newMessage;
        expected.notified = c.expectedNotified;
        EXPECT_EQ(AlertStore::alerts(*db, may1), std::vector<Alert>{expected});
    }
}

TEST_F(DatabaseAlerts, RaiseOrUpdateOfANewAlertStoresAllItsValues) {
    // For a new alert the given mark does count: true is stored as true, unlike in an update. The
    // quarter of a second in the stamp must come back as well.
    Alert alert = alertOf(may2, AlertKind::anotherAppOnName, "ios:7", "Another app",
                          at("2024-05-02 07:30:00.250"), true);
    AlertStore::raiseOrUpdate(*db, alert);
    EXPECT_EQ(AlertStore::alerts(*db, may2), std::vector<Alert>{withID(alert, 1)});
}

TEST_F(DatabaseAlerts, DaysKindsAndSubjectsTogetherMakeAnAlertUnique) {
    struct Case {
        Alert alert;
        bool stored;
    };
    // Run in this order on one database, since an answer depends on the rows before it: "f" is
    // refused because "e" has the same day, kind and empty subject, while "g" gets in by its day
    // alone.
    const Case cases[] = {
        {alertOf(may1, AlertKind::bigMove, "1", "a"), true},
        {alertOf(may1, AlertKind::bigMove, "2", "b"), true},
        {alertOf(may1, AlertKind::overtaken, "1", "c"), true},
        {alertOf(may2, AlertKind::bigMove, "1", "d"), true},
        {alertOf(may1, AlertKind::measureFailed, "", "e"), true},
        {alertOf(may1, AlertKind::measureFailed, "", "f"), false},
        {alertOf(may2, AlertKind::measureFailed, "", "g"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert.message);
        EXPECT_EQ(AlertStore::raise(*db, c.alert), c.stored);
    }
    std::vector<std::string> messages;
    for (const Alert& alert : AlertStore::alerts(*db, may1, may2))
        messages.push_back(alert.message);
    // Days come first and ids within them: "e" was stored after "d" but belongs to the earlier
    // day.
    EXPECT_EQ(messages, (std::vector<std::string>{"a", "b", "c", "e", "d", "g"}));
}

TEST_F(DatabaseAlerts, ListsComeByDayThenIDWithinTheirDays) {
    // Stored out of day order, so that id order and day order differ.
    AlertStore::raise(*db, alertOf(may3, AlertKind::bigMove, "", "may3"));
    AlertStore::raise(*db, alertOf(may2, AlertKind::bigMove, "", "may2 first"));
    AlertStore::raise(*db, alertOf(may1, AlertKind::bigMove, "", "may1"));
    AlertStore::raise(*db, alertOf(may2, AlertKind::overtaken, "", "may2 second"));

    struct Case {
        const char* name;
        std::vector<Alert> listed;
        std::vector<std::string> messages;
    };
    auto messagesOf = [](const std::vector<Alert>& alerts) {
        std::vector<std::string> messages;
        for (const Alert& alert : alerts)
            messages.push_back(alert.message);
        return messages;
    };
    // The ids are 1 for may3, 2 for may2 first, 3 for may1 and 4 for may2 second, so id order
    // would put may3 first. Both ends of a range are included, and a range that starts after its
    // end gives an empty list, not an error.
    const Case cases[] = {
        {"one day", AlertStore::alerts(*db, may2), {"may2 first", "may2 second"}},
        {"a day without alerts", AlertStore::alerts(*db, Day{2024, 6, 1}), {}},
        {"range", AlertStore::alerts(*db, may1, may3), {"may1", "may2 first", "may2 second", "may3"}},
        {"equal ends", AlertStore::alerts(*db, may3, may3), {"may3"}},
        {"from after to", AlertStore::alerts(*db, may3, may1), {}},
        {"range across a month",
         AlertStore::alerts(*db, Day{2024, 4, 30}, may2),
         {"may1", "may2 first", "may2 second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messagesOf(c.listed), c.messages);
    }
}

TEST_F(DatabaseAlerts, MarkNotifiedDeliversOnlyTheGivenIDs) {
    for (const char* subject : {"a", "b", "c"})
        AlertStore::raise(*db, alertOf(may1, AlertKind::bigMove, subject, subject));

    // The order of the ids does not matter, and 999, which no alert has, is passed over without an
    // error.
    AlertStore::markNotified(*db, {3, 1, 999});

    std::vector<Alert> left = AlertStore::unnotifiedAlerts(*db);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, 2);
    EXPECT_EQ(left[0].subject, "b");
}

// Unlike the lists by day, this one goes by id alone, so the alert of 3 May comes before that of 1
// May. The second is stored as delivered from the start and so is left out.
TEST_F(DatabaseAlerts, UnnotifiedAlertsComeByID) {
    AlertStore::raise(*db, alertOf(may3, AlertKind::bigMove, "", "first"));
    AlertStore::raise(
        *db, alertOf(may1, AlertKind::bigMove, "", "delivered", at("2024-05-01 08:00:00.000"), true));
    AlertStore::raise(*db, alertOf(may1, AlertKind::overtaken, "", "third"));

    std::vector<std::string> messages;
    for (const Alert& alert : AlertStore::unnotifiedAlerts(*db))
        messages.push_back(alert.message);
    EXPECT_EQ(messages, (std::vector<std::string>{"first", "third"}));
}

TEST_F(DatabaseAlerts, MarkNotifiedWithAnEmptyListOpensNoAccess) {
    // The in-memory database refuses an access started inside its own write, so an access would throw.
    db->write([&](SQLiteConnection&) { AlertStore::markNotified(*db, {}); });
    // Shows that the refusal is real: with one id the same call inside a write does throw.
    // Otherwise the line before would prove nothing.
    EXPECT_THROW(db->write([&](SQLiteConnection&) { AlertStore::markNotified(*db, {1}); }), std::logic_error);
}

TEST_F(DatabaseAlerts, MarkNotifiedThatFailsPartWayChangesNothing) {
    for (const char* subject : {"a", "b"})
        AlertStore::raise(*db, alertOf(may1, AlertKind::bigMove, subject, subject));
    // Lets id 1 through and refuses id 2. ABORT by itself undoes only the current statement; if
    // the ids are marked by one statement each, the whole write must be rolled back for both to
    // stay undelivered.
    sql("CREATE TRIGGER refuse AFTER UPDATE ON alert WHEN new.id = 2 BEGIN SELECT RAISE(ABORT, 'no'); END");

    EXPECT_THROW(AlertStore::markNotified(*db, {1, 2}), SQLiteError);
    EXPECT_EQ(AlertStore::unnotifiedAlerts(*db).size(), 2u);
}

// The first row still reads, yet the call throws and does not return a list without the second.
// 2024-02-30 has the form of a day but is not in the calendar.
TEST_F(DatabaseAlerts, RowsThatDoNotReadFailTheWholeList) {
    struct Case {
        const char* name;
        const char* corruption;
    };
    const Case cases[] = {
        {"day", "UPDATE alert SET day = '2024-02-30' WHERE id = 2"},
        {"kind", "UPDATE alert SET kind = 'BigMove' WHERE id = 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = QuorvelDatabase::inMemory();
        AlertStore::raise(*db, alertOf(may1, AlertKind::bigMove, "a", "a"));
        AlertStore::raise(*db, alertOf(may1, AlertKind::bigMove, "b", "b"));
        sql(c.corruption);
        // Caught by hand because the error's text is checked too; ADD_FAILURE covers a call that
        // returns.
        try {
            AlertStore::unnotifiedAlerts(*db);
            ADD_FAILURE() << "no error";
        } catch (const StorageError& error) {
            EXPECT_EQ(error.text(), "alert");
        }
    }
}

// A setting stored as an empty text is present, which differs from the nullopt of a key never set.
// Keys also differ by case.
TEST_F(DatabaseSettings, ASettingIsAbsentUntilSetAndTakesTheLastValue) {
    EXPECT_EQ(SettingStore::setting(*db, "apps.unreleased"), std::nullopt);
    SettingStore::setSetting(*db, "apps.unreleased", "1");
    SettingStore::setSetting(*db, "apps.unreleased", "");
    EXPECT_EQ(SettingStore::setting(*db, "apps.unreleased"), "");
    EXPECT_EQ(SettingStore::setting(*db, "apps.Unreleased"), std::nullopt);
}

TEST_F(DatabaseSettings, RemoveSettingsDeletesKeysWithThePrefixAndTheValue) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* value;
        std::vector<std::string> kept;
    };
    // A key goes only if both its prefix and its whole value match. With "x." and "1", x.a and x.b
    // go; x.c holds "2", x.e holds "10", xa lacks the dot and X.d differs in case.
    const Case cases[] = {
        {"prefix and value", "x.", "1", {"X.d", "x.c", "x.e", "xa", "é.a", "é.b"}},
        {"an empty prefix matches every key", "", "1", {"x.c", "x.e", "é.b"}},
        {"the prefix is case-sensitive", "X.", "1", {"x.a", "x.b", "x.c", "x.e", "xa", "é.a", "é.b"}},
        {"the value must match exactly", "x.", "10", {"X.d", "x.a", "x.b", "x.c", "xa", "é.a", "é.b"}},
        {"a prefix counted in characters, not bytes",
         "é.",
         "1",
         {"X.d", "x.a", "x.b", "x.c", "x.e", "xa", "é.b"}},
        {"a whole key is its own prefix", "x.a", "1", {"X.d", "x.b", "x.c", "x.e", "xa", "é.a", "é.b"}},
        {"a prefix longer than every key",
         "x.a.longer",
         "1",
         {"X.d", "x.a", "x.b", "x.c", "x.e", "xa", "é.a", "é.b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = QuorvelDatabase::inMemory();
        for (auto [key, value] : {std::pair{"x.a", "1"},
                                  {"x.b", "1"},
                                  {"x.c", "2"},
                                  {"x.e", "10"},
                                  {"xa", "1"},
                                  {"X.d", "1"},
                                  {"é.a", "1"},
                                  {"é.b", "2"}})
            SettingStore::setSetting(*db, key, value);

        // In UTF-8 "é." is two characters but three bytes. Comparing the first three characters of
        // "é.a" with it would find no match, so the length has to be counted in characters for é.a
        // to go.
        SettingStore::removeSettings(*db, c.prefix, c.value);

        EXPECT_EQ(keys(), c.kept);
    }
}
