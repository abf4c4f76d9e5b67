/*
 * Checks how the database stores apps, concepts, phrases and markets, and the trackings that tie
 * an app to a phrase from a given day. A test fills an in-memory database through the public
 * calls, then looks at the result both through those calls and through raw SQL. The raw SQL also
 * changes stored values directly, so that the reads meet unknown store codes, upper-case
 * countries, disabled markets and blobs. Tests with a table of cases replace the fixture's
 * database for each case, so no case sees another's rows. The last test runs the static forms on
 * one shared connection to show that they join the caller's transaction.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/TrackingKeys.h"

using namespace quorvel;

namespace quorvel {
// Readable failures; internal linkage so that no other test's printer clashes.
static void PrintTo(const TrackedApp& app, std::ostream* out) {
    *out << "{id " << (app.id ? std::to_string(*app.id) : "-") << ", " << storedValue(app.store) << ", \""
         << app.storeID << "\", \"" << app.name << "\", mine " << app.isMine << ", label "
         << (app.label ? "\"" + *app.label + "\"" : "-") << "}";
}
}  // namespace quorvel

namespace {

// The label and the id come last because most callers leave them out: without an id the value
// stands for an app as a caller gives it, with one for the row that is expected back.
TrackedApp appOf(Store store, std::string storeID, std::string name, bool isMine,
                 std::optional<std::string> label = std::nullopt, std::optional<int64_t> id = std::nullopt) {
    // TrackedApp is filled by position and has the id first, unlike the parameters above, so a
    // change to its field order must be followed here.
    return TrackedApp{id, store, std::move(storeID), std::move(name), isMine, std::move(label)};
}

// GoogleTest builds a new fixture object for each test, so each starts with an empty database. The
// member is not const because the table-driven tests put a new database in it for each case.
class DatabaseApps : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    // Runs the whole text inside one write. It may hold several statements separated by
    // semicolons, and the "as stored" cases pass an empty text to change nothing.
    void sql(const std::string& text) const {
        db->write([&](SQLiteConnection& connection) { connection.executeScript(text); });
    }
    // Returns the first value of the query as an integer. The result is dereferenced unchecked, so
    // the query has to yield a row: COUNT(*) does so even on an empty table, while a query for a
    // column needs its row to exist.
    int64_t count(const std::string& query) const {
        return db->read([&](SQLiteConnection& connection) { return *connection.scalar<int64_t>(query); });
    }
    // An app with one phrase of one concept, tracked since `since`; answers {app id, phrase id}.
    std::pair<int64_t, int64_t> trackedPair(Day since) const {
        // The app and the phrase must exist before track is called, since an unknown id makes it
        // throw; the phrase in turn needs its concept. The calls answer the stored value with its
        // id filled in, which is why the ids can be dereferenced here.
        int64_t app = *db->upsert(appOf(Store::appStore, "100", "Sleep", true)).id;
        int64_t idea = *db->addConcept("sleep").id;
        int64_t phrase =
            *db->addPhrase(idea, Market::make(Store::appStore, "us", "en", "143441"), "sleep").id;
        db->track(app, phrase, since);
        return {app, phrase};
    }
};

// Turns the outcome of a call into text that a table can compare. A call that succeeds gives "(no
// error)", which matches none of the expected texts, and an exception of another type passes
// through and fails the test.
std::string corruptionOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const StorageError& error) {
        return error.text();
    }
    return "(no error)";
}

}  // namespace

// Runs one upsert per case against the same two rows and compares both its answer and the whole
// app list, so a change to the wrong row shows up as well.
TEST_F(DatabaseApps, UpsertMatchesOnStoreAndStoreIDAndKeepsTheRowsID) {
    struct Case {
        const char* name;
        TrackedApp given;
        TrackedApp stored;  // what upsert answers and apps() holds afterwards
    };
    // Every case starts from this row (id 1) and a second app (id 2).
    const TrackedApp first = appOf(Store::appStore, "123", "Old Name", true, "Mine", 1);
    // The second app makes a wrong match visible: the case that passes id 2 would rename this row
    // if upsert went by the given id instead of by store and store ID.
    const TrackedApp second = appOf(Store::googlePlay, "com.other", "Other", false, std::nullopt, 2);
    // A missing label and an empty one differ: nullopt leaves "Mine" in place, while "" overwrites
    // it. Name and isMine have no such "leave it" value and are replaced each time.
    const Case cases[] = {
        {"new name, not mine, no label keeps the label", appOf(Store::appStore, "123", "New Name", false),
         appOf(Store::appStore, "123", "New Name", false, "Mine", 1)},
        {"an empty label replaces the stored one", appOf(Store::appStore, "123", "Old Name", true, ""),
         appOf(Store::appStore, "123", "Old Name", true, "", 1)},
        {"a given label replaces the stored one", appOf(Store::appStore, "123", "Old Name", true, "Short"),
         appOf(Store::appStore, "123", "Old Name", true, "Short", 1)},
        {"the given id is ignored", appOf(Store::appStore, "123", "Renamed", true, std::nullopt, 2),
         appOf(Store::appStore, "123", "Renamed", true, "Mine", 1)},
        {"the same store id in another store is another app", appOf(Store::iPad, "123", "Tablet", true),
         appOf(Store::iPad, "123", "Tablet", true, std::nullopt, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database starts its ids at 1 again, so the ids 1, 2 and 3 written in the table
        // hold for each case.
        db = QuorvelDatabase::inMemory();
        // These are assertions rather than expectations because the code below uses the ids as
        // positions and makes no sense if the two rows did not get 1 and 2.
        ASSERT_EQ(db->upsert(appOf(Store::appStore, "123", "Old Name", true, "Mine")), first);
        ASSERT_EQ(db->upsert(appOf(Store::googlePlay, "com.other", "Other", false)), second);

        EXPECT_EQ(db->upsert(c.given), c.stored);

        // Builds the list that apps() should give, in id order. An answer with id 1 replaces
        // expected[0] and the list keeps two entries; the iPad case answers id 3, which is above
        // 2, so it is appended as a third entry.
        std::vector<TrackedApp> expected = {first, second};
        if (*c.stored.id <= 2)
            expected[*c.stored.id - 1] = c.stored;
        else
            expected.push_back(c.stored);
        EXPECT_EQ(db->apps(), expected);
    }
}

// The second upsert matches the same row and turns the flag from true to false, so the column must
// go from 1 to 0 instead of keeping the first value.
TEST_F(DatabaseApps, UpsertStoresIsMineAsZeroOrOne) {
    int64_t id = *db->upsert(appOf(Store::mac, "9", "Tool", true)).id;
    db->upsert(appOf(Store::mac, "9", "Tool", false));
    // The helper reads the column's own value here, not a number of rows. The row is found by the
    // id of the first upsert, which also relies on the second one keeping that id.
    EXPECT_EQ(count("SELECT is_mine FROM app WHERE id = " + std::to_string(id)), 0);
}

// Damages one stored value per case and checks the text of the StorageError that the read throws.
// apps() and phrases() name the column that does not read, while trackings() and trackingKeys()
// answer "tracking row" whichever of the joined values is at fault.
TEST_F(DatabaseApps, RowsThatDoNotReadThrowTheirStorageText) {
    struct Case {
        const char* name;
        const char* corruption;
        std::function<void(const QuorvelDatabase&)> read;
        const char* text;
    };
    // The updates need no WHERE because trackedPair leaves a single row in each table.
    // '2024-02-30' has the form of a day but is not in the calendar, as February 2024 ends on the
    // 29th. The last two cases find the app through apps(), so they can only damage other tables:
    // with a bad app store, apps() would throw "app store" before trackingKeys was reached.
    const Case cases[] = {
        {"app store", "UPDATE app SET store = 'web'", [](const QuorvelDatabase& d) { d.apps(); },
         "app store"},
        {"store in the wrong case", "UPDATE app SET store = 'IOS'",
         [](const QuorvelDatabase& d) { d.apps(); }, "app store"},
        {"market store", "UPDATE market SET store = 'itunes'", [](const QuorvelDatabase& d) { d.phrases(); },
         "market store"},
        {"tracking since not a day", "UPDATE tracking SET since = '2024-02-30'",
         [](const QuorvelDatabase& d) { d.trackings(); }, "tracking row"},
        {"tracking app store", "UPDATE app SET store = 'web'",
         [](const QuorvelDatabase& d) { d.trackings(); }, "tracking row"},
        {"tracking market store", "UPDATE market SET store = 'web'",
         [](const QuorvelDatabase& d) { d.trackings(); }, "tracking row"},
        {"tracking keys since not a day", "UPDATE tracking SET since = '2024-02-30'",
         [](const QuorvelDatabase& d) { d.trackingKeys(); }, "tracking row"},
        {"tracking keys app store", "UPDATE app SET store = 'web'",
         [](const QuorvelDatabase& d) { d.trackingKeys(); }, "tracking row"},
        {"tracking keys market store", "UPDATE market SET store = 'web'",
         [](const QuorvelDatabase& d) { d.trackingKeys(); }, "tracking row"},
        {"an app's tracking keys since not a day", "UPDATE tracking SET since = '2024-02-30'",
         [](const QuorvelDatabase& d) { d.trackingKeys(*d.apps().front().id); }, "tracking row"},
        {"an app's tracking keys market store", "UPDATE market SET store = 'web'",
         [](const QuorvelDatabase& d) { d.trackingKeys(*d.apps().front().id); }, "tracking row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = QuorvelDatabase::inMemory();
        // The rows are written in good order first and damaged afterwards, so the error can only
        // come from the read under test.
        trackedPair(Day{2024, 1, 1});
        sql(c.corruption);
        EXPECT_EQ(corruptionOf([&] { c.read(*db); }), c.text);
    }
}

// Deleting an app removes the rows that refer to it by its id. The search result and the alert
// carry only the store's ID '100' as text, so they do not depend on the app's row and stay.
TEST_F(DatabaseApps, DeleteAppTakesItsTrackingsAndObservationsButKeepsSearchResultsAndAlerts) {
    auto [app, phrase] = trackedPair(Day{2024, 1, 1});
    int64_t other = *db->upsert(appOf(Store::appStore, "200", "Other", false)).id;
    // Tracks the same phrase for a second app, to show that the delete goes by app and does not
    // clear the phrase's other trackings.
    db->track(other, phrase, Day{2024, 1, 1});
    // Fills two neighbouring columns of the insert below at once, app_id and phrase_id in that
    // order.
    std::string ids = std::to_string(app) + ", " + std::to_string(phrase);
    sql("INSERT INTO observation (day, app_id, phrase_id, sample, status_kind, rank, measured_at, source) "
        "VALUES ('2024-01-02', " +
        ids +
        ", -1, 'measured', 3, '2024-01-02 10:00:00.000', 'appstore-native');"
        "INSERT INTO serp (day, phrase_id, rank, store_id, name) VALUES ('2024-01-02', " +
        std::to_string(phrase) +
        ", 1, '100', 'Sleep');"
        "INSERT INTO alert (day, kind, subject, message, created_at) "
        "VALUES ('2024-01-02', 'appNotFound', '100', 'gone', '2024-01-02 10:00:00.000');");

    db->deleteApp(app);

    EXPECT_EQ(db->apps().size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tracking WHERE app_id = " + std::to_string(app)), 0);
    // The only observation belonged to the deleted app, so the whole table must be empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM observation"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM serp"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM alert"), 1);
    // The other app's tracking of the same phrase stays.
    ASSERT_EQ(db->trackings().size(), 1u);
    EXPECT_EQ(db->trackings()[0].app.id, other);

    // Deleting is repeatable: neither an app that is already gone nor an id that never existed is
    // an error.
    EXPECT_NO_THROW(db->deleteApp(app));
    EXPECT_NO_THROW(db->deleteApp(999));
}

// Labels are neither trimmed nor folded to one case, so "Sleep", "sleep" and " Sleep " are three
// concepts. Only an exact repeat answers the concept that is already stored.
TEST_F(DatabaseApps, ConceptsAreUniqueByExactLabelAndListInByteOrder) {
    Concept first = db->addConcept("Sleep");
    EXPECT_EQ(db->addConcept("Sleep"), first);
    Concept lower = db->addConcept("sleep");
    Concept spaced = db->addConcept(" Sleep ");
    // "Zeta" is what tells byte order from an order that ignores case: 'Z' is 0x5A and 's' is
    // 0x73, so it comes before "sleep", while ignoring case would put it last.
    Concept zeta = db->addConcept("Zeta");

    EXPECT_NE(lower.id, first.id);
    EXPECT_EQ(spaced.label, " Sleep ");
    // Byte order: the space first, then upper case before lower case.
    EXPECT_EQ(db->concepts(), (std::vector<Concept>{spaced, first, zeta, lower}));
}

// A market is found by store, country and language. The storefront is not part of that match: a
// later call with another storefront reuses the row and does not update it.
TEST_F(DatabaseApps, AddPhraseCreatesTheMarketOnceAndKeepsItsFirstStorefront) {
    int64_t idea = *db->addConcept("timer").id;
    Phrase phrase = db->addPhrase(idea, Market::make(Store::appStore, "fr", "fr", "143442"), "minuteur");
    // Same store, country and language but storefront 999999, so this must find the market of the
    // line above. The text is new, so the phrase itself is added.
    Phrase again = db->addPhrase(idea, Market::make(Store::appStore, "fr", "fr", "999999"), "chrono");

    EXPECT_EQ(phrase.conceptID, idea);
    EXPECT_EQ(phrase.market.storefrontID, "143442");
    EXPECT_EQ(count("SELECT COUNT(*) FROM market"), 1);
    // Checks in one count that the row kept 143442 and that a market created by addPhrase starts
    // enabled, which trackings() needs in order to show its phrases.
    EXPECT_EQ(count("SELECT COUNT(*) FROM market WHERE enabled = 1 AND storefront_id = '143442'"), 1);
    // The stored phrases carry the market's row, not what the second call asked for.
    std::vector<Phrase> stored = db->phrases();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], phrase);
    EXPECT_EQ(stored[1].id, again.id);
    EXPECT_EQ(stored[1].market.storefrontID, "143442");

    // Another language is another market.
    db->addPhrase(idea, Market::make(Store::appStore, "fr", "en", "143442"), "timer");
    EXPECT_EQ(count("SELECT COUNT(*) FROM market"), 2);
}

// A phrase is identified by its market and text, not by its concept. Adding a known text under
// another concept answers the stored phrase and does not move it.
TEST_F(DatabaseApps, AddPhraseOfAKnownTextAnswersTheStoredPhraseWithItsOwnConcept) {
    int64_t sleep = *db->addConcept("sleep").id;
    int64_t rest = *db->addConcept("rest").id;
    Market market = Market::make(Store::googlePlay, "gb", "en");
    Phrase stored = db->addPhrase(sleep, market, "sleep sounds");

    // Asks for the concept "rest", but the answer must still carry "sleep".
    Phrase answered = db->addPhrase(rest, market, "sleep sounds");

    EXPECT_EQ(answered, stored);
    EXPECT_EQ(answered.conceptID, sleep);
    EXPECT_EQ(db->phrases(), std::vector<Phrase>{stored});
    // Exact comparison: another letter case is another phrase.
    EXPECT_NE(db->addPhrase(rest, market, "Sleep sounds").id, stored.id);
}

// No concept has id 42 in an empty database, so a constraint refuses the phrase. The call works as
// a whole or not at all: the market it would have needed must not be left behind.
TEST_F(DatabaseApps, AddPhraseOfAnUnknownConceptFailsAndLeavesNoMarket) {
    try {
        db->addPhrase(42, Market::make(Store::appStore, "us", "en"), "x");
        // FAIL records the failure and returns from the test, so the handler below and the count
        // after it are reached only when addPhrase threw.
        FAIL() << "no error";
    } catch (const SQLiteError& error) {
        EXPECT_TRUE(error.isConstraint());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM market"), 0);
}

// phrases() lists a phrase even when its market is disabled, unlike trackings(), and it gives
// country and language in lower case whatever case the row holds.
TEST_F(DatabaseApps, PhrasesIncludeDisabledMarketsAndLowerCaseStoredCodes) {
    int64_t idea = *db->addConcept("maps").id;
    db->addPhrase(idea, Market::make(Store::appStore, "de", "de", "143443"), "karten");
    // One update sets up both conditions on the only market: it is disabled, and its codes are
    // stored as 'DE'.
    sql("UPDATE market SET enabled = 0, country = 'DE', language = 'DE'");

    std::vector<Phrase> phrases = db->phrases();
    ASSERT_EQ(phrases.size(), 1u);
    EXPECT_EQ(phrases[0].market, Market::make(Store::appStore, "de", "de", "143443"));
}

// marketID works on the connection it is given, so it can be called in the middle of a write that
// the caller has already opened.
TEST_F(DatabaseApps, MarketIDFindsOrCreatesInsideTheCallersWrite) {
    auto ids = db->write([](SQLiteConnection& connection) {
        int64_t first =
            QuorvelDatabase::marketID(connection, Market::make(Store::iPad, "jp", "ja", "143462"));
        // Leaves the storefront out and must still find the row made with 143462. The next call
        // differs only in the store, which is enough to create a second market.
        int64_t same = QuorvelDatabase::marketID(connection, Market::make(Store::iPad, "jp", "ja"));
        int64_t otherStore = QuorvelDatabase::marketID(connection, Market::make(Store::appStore, "jp", "ja"));
        return std::vector<int64_t>{first, same, otherStore};
    });
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_NE(ids[0], ids[2]);
}

// Tracking a pair that is already tracked changes nothing, so the day of the first call stays even
// when a later call names another day.
TEST_F(DatabaseApps, TrackKeepsTheFirstSinceDayAndAddsOnlyNewPairs) {
    auto [app, phrase] = trackedPair(Day{2024, 1, 1});
    int64_t idea = *db->addConcept("night").id;
    Market market = Market::make(Store::appStore, "us", "en", "143441");
    // Uses the same market as trackedPair, so that the three trackings differ only in concept and
    // text and the expected order depends on those alone.
    int64_t second = *db->addPhrase(idea, market, "night").id;
    int64_t third = *db->addPhrase(idea, market, "dark").id;

    // The list holds a pair tracked since 1 January, a new one, and the new one again. The first
    // keeps its day and the repeat is not an error, so this call adds one row, dated 1 March.
    db->track(app, std::vector<int64_t>{phrase, second, second}, Day{2024, 3, 1});
    db->track(app, third, Day{2024, 3, 2});
    // The pair was stored with 2 March by the call above, so 1 April must not appear in the
    // result.
    db->track(app, third, Day{2024, 4, 1});

    std::vector<Day> since;
    for (const TrackingRow& row : db->trackings())
        since.push_back(row.since);
    // Ordered by concept label, then phrase text: night/dark, night/night, sleep/sleep.
    EXPECT_EQ(since, (std::vector<Day>{Day{2024, 3, 2}, Day{2024, 3, 1}, Day{2024, 1, 1}}));
}

// An empty list returns before the database is touched, so a caller may pass one at any time, even
// inside its own write.
TEST_F(DatabaseApps, TrackWithAnEmptyListOpensNoAccess) {
    // The in-memory database refuses an access started inside its own write, so an access would throw.
    db->write([&](SQLiteConnection&) { db->track(1, std::vector<int64_t>{}, Day{2024, 1, 1}); });
    // The counterpart that gives the first call its meaning: with one id in the list the same
    // nested call is refused, so the silence above comes from the empty list. No app or phrase
    // exists here, but the refusal comes before that matters.
    EXPECT_THROW(db->write([&](SQLiteConnection&) {
        db->track(1, std::vector<int64_t>{2}, Day{2024, 1, 1});
    }),
                 std::logic_error);
}

// A list is stored as a whole or not at all, so a caller that gets an error does not have to find
// out how far the call came.
TEST_F(DatabaseApps, TrackStoresNoneOfTheListWhenOneIDFails) {
    auto [app, phrase] = trackedPair(Day{2024, 1, 1});
    int64_t idea = *db->addConcept("night").id;
    int64_t second = *db->addPhrase(idea, Market::make(Store::appStore, "us", "en"), "night").id;

    // The good id comes before the bad one on purpose: if each pair were committed by itself, the
    // "night" tracking would already be stored when 9999 fails.
    EXPECT_THROW(db->track(app, std::vector<int64_t>{second, 9999}, Day{2024, 2, 1}), SQLiteError);
    EXPECT_THROW(db->track(9999, phrase, Day{2024, 2, 1}), SQLiteError);
    // The one row left is the tracking made by trackedPair.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tracking"), 1);
}

// Ending a tracking stops future work on the pair but keeps what was measured, whereas deleteApp
// removes the observations too.
TEST_F(DatabaseApps, UntrackKeepsTheObservations) {
    auto [app, phrase] = trackedPair(Day{2024, 1, 1});
    sql("INSERT INTO observation (day, app_id, phrase_id, sample, status_kind, rank, measured_at, source) "
        "VALUES ('2024-01-02', " +
        std::to_string(app) + ", " + std::to_string(phrase) +
        ", 0, 'measured', 3, '2024-01-02 10:00:00.000', 'appstore-native')");

    db->untrack(app, phrase);
    // A pair that is no longer tracked may be untracked again without an error.
    EXPECT_NO_THROW(db->untrack(app, phrase));

    EXPECT_TRUE(db->trackings().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM observation"), 1);
}

// Each tracking row carries the full app, phrase and concept, equal to what the calls that stored
// them answered. A tracking in a disabled market stays stored but is not listed.
TEST_F(DatabaseApps, TrackingsJoinEverythingAndLeaveOutDisabledMarkets) {
    TrackedApp app = db->upsert(appOf(Store::appStore, "100", "Sleep: Sounds", true, "Sleep"));
    Concept idea = db->addConcept("sleep");
    Market us = Market::make(Store::appStore, "us", "en", "143441");
    Phrase phrase = db->addPhrase(*idea.id, us, "sleep");
    Phrase hidden = db->addPhrase(*idea.id, Market::make(Store::appStore, "gb", "en", "143444"), "sleep");
    db->track(*app.id, std::vector<int64_t>{*phrase.id, *hidden.id}, Day{2024, 5, 6});
    // Run after tracking, so both pairs exist in the table. The 'gb' market is disabled, and the
    // other one's country is put in upper case to show that it is still read, and asked for, as
    // "us".
    sql("UPDATE market SET enabled = 0 WHERE country = 'gb';"
        "UPDATE market SET country = 'US' WHERE country = 'us'");

    // The phrase here still says "us" as addPhrase answered it, so equality also proves that the
    // stored 'US' is lower-cased on reading.
    std::vector<TrackingRow> expected = {TrackingRow{app, phrase, idea, Day{2024, 5, 6}}};
    EXPECT_EQ(db->trackings(), expected);
    // A few countries' rows: the country as the row reads it (lower-cased), a disabled market's left out.
    EXPECT_EQ(db->trackings(*app.id, {"us", "gb"}), expected);
    // Naming the country of a disabled market does not bring its rows back.
    EXPECT_TRUE(db->trackings(*app.id, {"gb"}).empty());
}

// By the texts as stored: an upper-case country or label sorts before every lower-case one, as SQLite
// compares them.
TEST_F(DatabaseApps, TrackingsComeByAppThenConceptThenCountryThenText) {
    // The rows are written as the app's store ID, a space and the phrase text, such as "2 a-fr".
    struct Case {
        const char* name;
        const char* change;
        std::vector<std::string> all;  // every app's rows; app 1's are the last four
    };
    // In the first case "alpha" comes before "beta", within alpha "fr" comes before "us", and
    // within us "a-us" comes before "z-us". Stored as 'US', the country sorts before "fr" because
    // 'U' is 0x55 and 'f' is 0x66, so a-us and z-us move ahead of a-fr. Stored as 'Beta', the
    // label sorts before "alpha", so b-us comes first.
    const Case cases[] = {
        {"as stored", "", {"2 a-fr", "2 a-us", "2 z-us", "2 b-us", "1 a-fr", "1 a-us", "1 z-us", "1 b-us"}},
        {"a country stored in upper case",
         "UPDATE market SET country = 'US' WHERE country = 'us'",
         {"2 a-us", "2 z-us", "2 a-fr", "2 b-us", "1 a-us", "1 z-us", "1 a-fr", "1 b-us"}},
        {"a label stored in upper case",
         "UPDATE concept SET label = 'Beta' WHERE label = 'beta'",
         {"2 b-us", "2 a-fr", "2 a-us", "2 z-us", "1 b-us", "1 a-fr", "1 a-us", "1 z-us"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = QuorvelDatabase::inMemory();
        // Rows are added against the expected order so that insertion order cannot pass for
        // sorting: beta before alpha, z-us before a-us. The app with store ID "2" gets the lower
        // id, so its rows come first, which shows that apps are ordered by id and not by store ID
        // or name.
        int64_t late = *db->upsert(appOf(Store::appStore, "2", "B", false)).id;
        int64_t early = *db->upsert(appOf(Store::appStore, "1", "A", true)).id;
        int64_t beta = *db->addConcept("beta").id;
        int64_t alpha = *db->addConcept("alpha").id;
        Market us = Market::make(Store::appStore, "us", "en");
        Market fr = Market::make(Store::appStore, "fr", "fr");
        std::vector<int64_t> phrases = {
            *db->addPhrase(beta, us, "b-us").id,
            *db->addPhrase(alpha, us, "z-us").id,
            *db->addPhrase(alpha, us, "a-us").id,
            *db->addPhrase(alpha, fr, "a-fr").id,
        };
        db->track(late, phrases, Day{2024, 1, 1});
        db->track(early, phrases, Day{2024, 1, 1});
        sql(c.change);

        // Cuts a row down to the two texts that identify it, so a failure prints a short list.
        const auto order = [](const std::vector<TrackingRow>& rows) {
            std::vector<std::string> texts;
            for (const TrackingRow& row : rows)
                texts.push_back(row.app.storeID + " " + row.phrase.text);
            return texts;
        };
        EXPECT_EQ(order(db->trackings()), c.all);
        // Each app tracks the same four phrases, so the first half of the full list belongs to one
        // app and the second half to the other.
        EXPECT_EQ(order(db->trackings(late)), std::vector<std::string>(c.all.begin(), c.all.begin() + 4));
        EXPECT_EQ(order(db->trackings(early)), std::vector<std::string>(c.all.begin() + 4, c.all.end()));
        // A few countries' rows are the app's rows of those countries, in the same order.
        for (const std::vector<std::string>& asked :
             {std::vector<std::string>{"us"}, {"fr"}, {"fr", "us"}, {"de"}, {}}) {
            // The expected rows are filtered from the app's full list, so they keep its order.
            // Asking for "fr" and "us" must therefore not sort by the order of the question, "de"
            // has no market and gives nothing, and an empty list means no country rather than
            // every country.
            std::vector<TrackingRow> expected;
            for (const TrackingRow& row : db->trackings(early))
                if (std::find(asked.begin(), asked.end(), row.phrase.market.country) != asked.end())
                    expected.push_back(row);
            EXPECT_EQ(db->trackings(early, asked), expected) << asked.size();
        }
    }
}

// The keys are the trackings' rows cut down, in the same order, whatever the stored texts' case, the
// markets sharing a country and the values that read only through conversion.
TEST_F(DatabaseApps, TrackingKeysAreTheTrackingsInTheirOrder) {
    // Writes both reads out as the same kind of text and compares them, so trackings() serves as
    // the reference and no expected rows are spelled out per case.
    struct Case {
        const char* name;
        const char* change;  // run over the fixture below
    };
    // The last two cases store a blob where a text is usual. SQLite sorts blobs after texts, so
    // the label 'alpha' as a blob moves behind 'beta'. The test does not fix that order itself, it
    // only demands that both reads agree on it.
    const Case cases[] = {
        {"as stored", ""},
        {"countries and labels of either case",
         "UPDATE market SET country = 'US' WHERE country = 'us';"
         "UPDATE concept SET label = 'Beta' WHERE label = 'beta'"},
        {"a disabled market", "UPDATE market SET enabled = 0 WHERE country = 'fr'"},
        {"a name stored as a blob", "UPDATE app SET name = CAST('A' AS BLOB) WHERE store_id = '1'"},
        {"a label stored as a blob",
         "UPDATE concept SET label = CAST('alpha' AS BLOB) WHERE label = 'alpha'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db = QuorvelDatabase::inMemory();
        const int64_t late = *db->upsert(appOf(Store::appStore, "2", "B", false)).id;
        const int64_t early = *db->upsert(appOf(Store::appStore, "1", "A", true)).id;
        const int64_t beta = *db->addConcept("beta").id;
        const int64_t alpha = *db->addConcept("alpha").id;
        const Market us = Market::make(Store::appStore, "us", "en");
        // A second language in the same country gives two markets that an order by country cannot
        // tell apart.
        const Market usSpanish = Market::make(Store::appStore, "us", "es");
        const Market fr = Market::make(Store::appStore, "fr", "fr", "143442");
        // The text "a-us" exists under alpha in both us markets, so those rows tie on app,
        // concept, country and text, and both reads must still put them in the same order. "B-us"
        // beside "b-us" checks that letter case counts in the text as well.
        std::vector<int64_t> phrases = {
            *db->addPhrase(beta, us, "b-us").id,         *db->addPhrase(alpha, us, "z-us").id,
            *db->addPhrase(alpha, usSpanish, "a-us").id, *db->addPhrase(alpha, us, "a-us").id,
            *db->addPhrase(alpha, fr, "a-fr").id,        *db->addPhrase(beta, usSpanish, "B-us").id,
        };
        db->track(late, phrases, Day{2024, 1, 1});
        // The first app tracks all six phrases and this one only the first four, on another day,
        // so the two apps' lists differ in length and content.
        db->track(early, std::vector<int64_t>(phrases.begin(), phrases.begin() + 4), Day{2024, 1, 2});
        sql(c.change);

        // Each row's app, phrase, market and text, or the read's error.
        const auto outcome = [](const std::function<std::vector<std::string>()>& read) {
            // An error becomes a list with its message as the only entry. If trackings() throws in
            // some case, trackingKeys() then has to throw with the same message to count as equal.
            try {
                return read();
            } catch (const std::exception& error) {
                return std::vector<std::string>{error.what()};
            }
        };
        const std::vector<std::string> expected = outcome([&] {
            std::vector<std::string> rows;
            for (const TrackingRow& row : db->trackings())
                rows.push_back(std::to_string(*row.app.id) + " " + std::to_string(*row.phrase.id) + " " +
                               row.phrase.market.key() + " " + row.phrase.market.language + " " +
                               row.phrase.text);
            return rows;
        });
        const std::vector<std::string> keyed = outcome([&] {
            std::vector<std::string> rows;
            // A key row does not hold its market but refers to an entry of keys.markets, so rows
            // and markets must be used together. at() throws on a reference that leads nowhere;
            // outcome turns that into text and the comparison fails.
            const TrackingKeys keys = db->trackingKeys();
            for (const TrackingKeys::Row& row : keys.rows) {
                const Market& market = keys.markets.at(row.market);
                rows.push_back(std::to_string(row.appID) + " " + std::to_string(row.phraseID) + " " +
                               market.key() + " " + market.language + " " + row.text);
            }
            return rows;
        });
        EXPECT_EQ(keyed, expected);
        // One app's keys are its rows of trackings(appID), in their order.
        for (const int64_t app : {early, late}) {
            // The app's id is left out of these texts because the list is for one app; on the
            // keys' side each row's appID is checked separately.
            const std::vector<std::string> appRows = outcome([&] {
                std::vector<std::string> rows;
                for (const TrackingRow& row : db->trackings(app))
                    rows.push_back(std::to_string(*row.phrase.id) + " " + row.phrase.market.key() + " " +
                                   row.phrase.market.language + " " + row.phrase.text);
                return rows;
            });
            const std::vector<std::string> appKeys = outcome([&] {
                std::vector<std::string> rows;
                const TrackingKeys keys = db->trackingKeys(app);
                for (const TrackingKeys::Row& row : keys.rows) {
                    EXPECT_EQ(row.appID, app);
                    const Market& market = keys.markets.at(row.market);
                    rows.push_back(std::to_string(row.phraseID) + " " + market.key() + " " + market.language +
                                   " " + row.text);
                }
                return rows;
            });
            EXPECT_EQ(appKeys, appRows) << "app " << app;
        }
    }
}

// The static forms take the caller's connection instead of opening an access of their own, so
// several of them can make up one transaction.
TEST_F(DatabaseApps, StaticFormsShareTheCallersTransaction) {
    // Everything added inside a write that then throws is rolled back together.
    EXPECT_THROW(db->write([](SQLiteConnection& connection) {
        TrackedApp app = QuorvelDatabase::upsert(connection, appOf(Store::appStore, "1", "A", true));
        Concept idea = QuorvelDatabase::addConcept(connection, "idea");
        QuorvelDatabase::addPhrase(connection, *idea.id, Market::make(Store::appStore, "us", "en"), "idea");
        // Reads through the same connection and so already sees the app, although nothing has been
        // committed yet.
        EXPECT_EQ(QuorvelDatabase::apps(connection), std::vector<TrackedApp>{app});
        // An exception that leaves the callback makes write roll back and then reaches the caller
        // with its type kept, which the runtime_error expectation relies on.
        throw std::runtime_error("later step failed");
    }),
                 std::runtime_error);
    EXPECT_TRUE(db->apps().empty());
    EXPECT_TRUE(db->concepts().empty());
    EXPECT_TRUE(db->phrases().empty());
    // No call here asked for a market directly, but addPhrase created one, and it must be rolled
    // back too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM market"), 0);

    // And the read forms see one snapshot together.
    trackedPair(Day{2024, 1, 1});
    // All four reads run inside one read access. The expected 1, 1, 1, 1 are the rows of
    // trackedPair alone, which again shows that nothing of the failed write remained.
    auto sizes = db->read([](SQLiteConnection& connection) {
        return std::vector<size_t>{
            QuorvelDatabase::apps(connection).size(), QuorvelDatabase::concepts(connection).size(),
            QuorvelDatabase::phrases(connection).size(), QuorvelDatabase::trackings(connection).size()};
    });
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 1, 1, 1}));
}
