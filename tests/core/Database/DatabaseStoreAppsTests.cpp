/*
 * Checks how store app rows are written, merged and read back through StoreAppStore and
 * StoreAppCountries, using in-memory databases. Most tests seed rows with saveStoreApps from
 * values built by seen() and compare what comes back; rows the upsert would not produce go in as
 * plain SQL through the fixture's helpers. The fixture's database is new for each test, and
 * table-driven tests whose cases would disturb one another open a further one per case. Later
 * tests turn to the app, market and setting tables: relinking a draft, listing countries, and the
 * comma-separated list of unreleased app ids.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppCountries.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "support/Values.h"

using namespace quorvel;

namespace {

using testvalues::at;

// Three successive days at the same hour. Tests save rows out of country or id order and use these
// to decide which reading counts as the latest.
const Instant monday = at("2024-03-04 09:00:00.000");
const Instant tuesday = at("2024-03-05 09:00:00.000");
const Instant wednesday = at("2024-03-06 09:00:00.000");

// An address the icon check accepts, so it survives both saving and reading. Replacing it with a
// text that is no web address would turn the apps that use it into apps without an icon.
const std::string tideIcon = "https://is1-ssl.mzstatic.com/image/thumb/Purple/ab/cd/128x128bb.png";

// The default face is empty, so a call that stops at the name gives an app without icon, rating or
// count. The faceless tests rely on that default.
StoreApp seen(Store store, std::string storeID, std::string country, Instant when, std::string name = "Tide",
              AppFace face = {}) {
    return StoreApp{store, std::move(storeID), std::move(country), std::move(name), std::move(face), when};
}

// GoogleTest builds a new fixture object for every test, so db starts without rows from other
// tests. Tests may therefore count rows and expect the first inserted row of a table to have id 1.
class DatabaseStoreApps : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    // A row written past the upsert, for texts the system itself would not store.
    void rawStoreApp(const std::string& store, const std::string& storeID, const std::string& country,
                     std::optional<std::string> icon, Instant when) const {
        // The store is passed as database text rather than as a Store, which lets a test write a
        // name such as 'watch' that the lookups are expected to pass over.
        db->write([&](SQLiteConnection& c) {
            c.execute(
                "INSERT INTO store_app (store, store_id, country, name, icon_url, seen_at) "
                "VALUES (?, ?, ?, 'Raw', ?, ?)",
                store, storeID, country, icon, databaseStamp(when));
        });
    }
    // Returns the row id of the new app, for tests that relink it or attach rows to it. The id is
    // read inside the same write, on the same connection, because SQLite keeps the last insert id
    // per connection and a later insert would replace it.
    int64_t addApp(const std::string& store, const std::string& storeID, const std::string& name = "App",
                   bool isMine = false, std::optional<std::string> label = std::nullopt) const {
        return db->write([&](SQLiteConnection& c) {
            c.execute("INSERT INTO app (store, store_id, name, is_mine, label) VALUES (?, ?, ?, ?, ?)", store,
                      storeID, name, isMine, label);
            return c.lastInsertRowID();
        });
    }
};

// One merge: an optional row already stored, the reading saved over it, and the row expected
// afterwards. Without a stored row the reading is the first one for its key. The key for the final
// lookup comes from expected, so all three must agree on store, id and country.
struct UpsertCase {
    const char* what;
    std::optional<StoreApp> stored;
    StoreApp reading;
    StoreApp expected;
};

TEST_F(DatabaseStoreApps, UpsertKeepsWhatAReadingLacksAndTakesWhatItHas) {
    const AppFace full{tideIcon, 4.6, 1200};
    // The merge goes field by field. With 4.6 and 1200 stored, a reading of no icon, 4.2 and 900
    // ends as the old icon with 4.2 and 900: the missing field is kept, and present ones win even
    // when lower. The time is the exception, as it is taken from the reading even when that moves
    // it back from Tuesday to Monday.
    const std::vector<UpsertCase> cases = {
        {"empty name keeps the stored name and takes the new time",
         seen(Store::appStore, "123", "us", monday, "Tide", full),
         seen(Store::appStore, "123", "us", tuesday, "", full),
         seen(Store::appStore, "123", "us", tuesday, "Tide", full)},
        {"no icon, rating or count keeps the stored ones",
         seen(Store::appStore, "123", "us", monday, "Tide", full),
         seen(Store::appStore, "123", "us", tuesday, "Tide", {}),
         seen(Store::appStore, "123", "us", tuesday, "Tide", full)},
        {"a lower rating and count replace the stored ones",
         seen(Store::appStore, "123", "us", monday, "Tide", full),
         seen(Store::appStore, "123", "us", tuesday, "Tide", {std::nullopt, 4.2, 900}),
         seen(Store::appStore, "123", "us", tuesday, "Tide", {tideIcon, 4.2, 900})},
        {"a new name and icon replace the stored ones",
         seen(Store::appStore, "123", "us", monday, "Tide", full),
         seen(Store::appStore, "123", "us", tuesday, "Tide: Sleep", {"https://example.com/new.png", {}, {}}),
         seen(Store::appStore, "123", "us", tuesday, "Tide: Sleep",
              {"https://example.com/new.png", 4.6, 1200})},
        {"an earlier time still replaces the stored one",
         seen(Store::appStore, "123", "us", tuesday, "Tide", full),
         seen(Store::appStore, "123", "us", monday, "", {}),
         seen(Store::appStore, "123", "us", monday, "Tide", full)},
        {"an icon that is no web address never erases a stored one",
         seen(Store::appStore, "123", "us", monday, "Tide", full),
         seen(Store::appStore, "123", "us", tuesday, "Tide", {"not an address", {}, {}}),
         seen(Store::appStore, "123", "us", tuesday, "Tide", full)},
        {"a first reading with an empty name stores the empty name", std::nullopt,
         seen(Store::googlePlay, "com.tide", "fr", monday, "", {}),
         seen(Store::googlePlay, "com.tide", "fr", monday, "", {})},
    };
    for (const UpsertCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Nearly every case uses app "123" in "us", so in a shared database the row left by one
        // case would become the stored row of the next.
        auto fresh = QuorvelDatabase::inMemory();
        if (test.stored)
            StoreAppStore::saveStoreApps(*fresh, {*test.stored});
        StoreAppStore::saveStoreApps(*fresh, {test.reading});
        // Compares the whole StoreApp, so a wrong time or a lost rating fails the case as surely
        // as a wrong name.
        EXPECT_EQ(StoreAppStore::storeApp(*fresh, test.expected.store, test.expected.storeID,
                                          test.expected.country),
                  test.expected);
    }
}

TEST_F(DatabaseStoreApps, OneRowPerCountryAndLaterAppsOfAListWin) {
    // The first and last entries share store, id and country, so they meet in one row and the last
    // one stays. The same id in another country or under iPad is a row of its own and must not be
    // touched by that merge.
    StoreAppStore::saveStoreApps(*db, {seen(Store::appStore, "123", "us", monday, "Tide"),
                                       seen(Store::appStore, "123", "fr", monday, "Marée"),
                                       seen(Store::iPad, "123", "us", monday, "Tide HD"),
                                       seen(Store::appStore, "123", "us", tuesday, "Tide 2")});
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "123", "us"),
              seen(Store::appStore, "123", "us", tuesday, "Tide 2"));
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "123", "fr"),
              seen(Store::appStore, "123", "fr", monday, "Marée"));
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::iPad, "123", "us"),
              seen(Store::iPad, "123", "us", monday, "Tide HD"));
    // storeApp looks for the exact country and gives nothing when it is missing. The fallback to
    // another country belongs to storeApps.
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "123", "gb"), std::nullopt);
}

TEST_F(DatabaseStoreApps, AFailureInsideTheCallersWriteLeavesNothingOfTheList) {
    // insertStoreApps takes the caller's connection instead of the database, so its rows belong to
    // the caller's transaction. The exception leaves the write, which must undo the insert and
    // pass the exception on.
    EXPECT_THROW(db->write([](SQLiteConnection& c) {
        StoreAppStore::insertStoreApps(c, {seen(Store::appStore, "1", "us", monday)});
        throw std::runtime_error("later step failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "1", "us"), std::nullopt);
}

TEST_F(DatabaseStoreApps, IconTextsThatAreNoWebAddressReadAsNoIcon) {
    // Each text is paired with whether it counts as an address. Accepted are http and https in
    // either letter case, with port, query, fragment, percent escapes or an IPv6 host. Refused are
    // an empty host, a bare space, angle brackets, a letter outside ASCII in the host, and an
    // escape cut short, as in "a%2.png", where "2." is not two hex digits.
    const std::vector<std::pair<std::string, bool>> texts = {
        {tideIcon, true},
        {"http://example.com", true},
        {"HTTPS://example.com:8443/a%20b.png?x=1#top", true},
        {"https://[2001:db8::1]/icon.png", true},
        {"", false},
        {"icon.png", false},
        {"/image/thumb/128x128bb.png", false},
        {"ftp://example.com/icon.png", false},
        {"https:///icon.png", false},
        {"https://example.com/an icon.png", false},
        {"https://example.com/a%2.png", false},
        {"https://example.com/<icon>.png", false},
        {"https://exämple.com/icon.png", false},
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto& [text, valid] = texts[i];
        SCOPED_TRACE(text);
        std::string storeID = std::to_string(i);
        // Written raw because saving would not keep a bad icon, as the upsert cases show; this
        // test is about the check made on reading. The index serves as store id so that each text
        // gets its own row.
        rawStoreApp("ios", storeID, "us", text, monday);
        std::optional<StoreApp> app = StoreAppStore::storeApp(*db, Store::appStore, storeID, "us");
        // A bad icon costs the app its icon, not its row: the app must still be found.
        ASSERT_TRUE(app);
        EXPECT_EQ(app->face.icon, valid ? std::optional(text) : std::nullopt);
    }
}

TEST_F(DatabaseStoreApps, StoreAppsPrefersTheAskedCountryElseTheLatestSeen) {
    StoreAppStore::saveStoreApps(*db, {seen(Store::appStore, "123", "us", monday, "Tide US"),
                                       seen(Store::appStore, "123", "fr", tuesday, "Tide FR"),
                                       seen(Store::appStore, "123", "gb", wednesday, "Tide GB"),
                                       seen(Store::iPad, "123", "de", wednesday, "Tide iPad")});
    // "de" has a row, but for iPad, so it does not count for the App Store and the latest row
    // stands in: GB from Wednesday rather than FR from Tuesday. "us" gets its own row although
    // that is the oldest, since a match on the country goes before recency.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fr", "Tide FR"}, {"de", "Tide GB"}, {"us", "Tide US"}, {"gb", "Tide GB"}};
    for (const auto& [country, name] : cases) {
        SCOPED_TRACE(country);
        std::map<std::string, StoreApp> found =
            StoreAppStore::storeApps(*db, Store::appStore, {"123"}, country);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.at("123").name, name);
        EXPECT_EQ(found.at("123").store, Store::appStore);
    }
}

TEST_F(DatabaseStoreApps, StoreAppsOfSeveralCountriesAreEachCountrysOwnStoreApps) {
    StoreAppStore::saveStoreApps(*db, {seen(Store::appStore, "123", "us", monday, "Tide US"),
                                       seen(Store::appStore, "123", "fr", tuesday, "Tide FR"),
                                       seen(Store::appStore, "123", "gb", wednesday, "Tide GB"),
                                       seen(Store::iPad, "123", "de", wednesday, "Tide iPad"),
                                       seen(Store::appStore, "7", "de", tuesday, "Seven DE"),
                                       seen(Store::appStore, "7", "jp", monday, "Seven JP"),
                                       seen(Store::appStore, "9", "us", monday, "Nine")});
    // "7" is asked for twice and "404" has no row, so the comparison below also covers repeated
    // and unknown ids.
    const std::vector<std::string> ids = {"7", "123", "404", "7", "9"};
    // "it" has no row for any app, which makes every app found under it come from the fallback.
    const std::set<std::string> countries = {"de", "fr", "gb", "it", "jp", "us"};
    const auto byCountry = StoreAppCountries::storeApps(*db, Store::appStore, ids, countries);
    ASSERT_EQ(byCountry.size(), countries.size());
    for (const std::string& country : countries) {
        SCOPED_TRACE(country);
        // The lookup for several countries must equal the lookup for one, map for map, including
        // which ids are left out. A change to the fallback rule in one of them has to be made in
        // the other.
        EXPECT_EQ(byCountry.at(country), StoreAppStore::storeApps(*db, Store::appStore, ids, country));
    }
    // Fixed names, so that a mistake common to both lookups cannot pass. App 123 has no App Store
    // row in "de", so Wednesday's GB row stands in; app 7 has none in "it", so Tuesday's DE row
    // wins over Monday's JP row.
    EXPECT_EQ(byCountry.at("de").at("123").name, "Tide GB");
    EXPECT_EQ(byCountry.at("it").at("7").name, "Seven DE");
    EXPECT_EQ(byCountry.at("jp").at("7").name, "Seven JP");
    // Without ids, an asked country still has its entry, holding an empty map. Callers may use
    // at() on a country they asked for.
    EXPECT_TRUE(StoreAppCountries::storeApps(*db, Store::appStore, {}, {"us"}).at("us").empty());
}

TEST_F(DatabaseStoreApps, DescribedTakesTheFirstNameAndFaceTheCountriesGiveInTheirOrder) {
    const AppFace icon{tideIcon, 4.5, 120};
    const AppFace rated{std::nullopt, 3.9, 40};
    StoreAppStore::saveStoreApps(
        *db,
        {seen(Store::appStore, "1", "us", monday, ""), seen(Store::appStore, "1", "fr", tuesday, "One FR"),
         seen(Store::appStore, "1", "gb", wednesday, "", icon),
         seen(Store::appStore, "2", "jp", monday, "Two", rated), seen(Store::appStore, "3", "us", monday, ""),
         seen(Store::iPad, "4", "fr", monday, "Four iPad", icon)});
    // For app 1, "fr" gives the name but an empty face, and "gb" an empty name but a face; the
    // result joins the two and keeps "fr" as its country. The order of the country list therefore
    // decides the outcome.
    const std::map<std::string, StoreApp> described = StoreAppCountries::described(
        *db, Store::appStore, {"1", "2", "3", "4", "404", "1"}, {"fr", "gb", "us"});
    struct Case {
        const char* id;
        std::string name;
        AppFace face;
        std::string country;  // of the row the first country kept
    };
    const std::vector<Case> cases = {
        // The name of the first country, the face of the second.
        {"1", "One FR", icon, "fr"},
        // No row of any of the countries: the latest row stands in for each.
        {"2", "Two", rated, "jp"},
        // Nothing to give: the row as it is.
        {"3", "", AppFace{}, "us"},
    };
    // Six ids go in and three apps come out: "1" is repeated, "404" has no row, and "4" exists for
    // iPad, which is not the store asked for.
    ASSERT_EQ(described.size(), cases.size());
    for (const Case& one : cases) {
        SCOPED_TRACE(one.id);
        ASSERT_TRUE(described.contains(one.id));
        const StoreApp& app = described.at(one.id);
        EXPECT_EQ(app.storeID, one.id);
        EXPECT_EQ(app.name, one.name);
        EXPECT_EQ(app.face, one.face);
        EXPECT_EQ(app.country, one.country);
    }
    // App 1 has rows, yet no countries means no result: the latest row stands in for a country
    // that was asked for, not for an empty list.
    EXPECT_TRUE(StoreAppCountries::described(*db, Store::appStore, {"1"}, {}).empty());
    EXPECT_TRUE(StoreAppCountries::described(*db, Store::appStore, {}, {"us"}).empty());
}

TEST_F(DatabaseStoreApps, StoreAppsBindsEachIdOnceAndLeavesOutIdsWithoutRows) {
    StoreAppStore::saveStoreApps(*db, {seen(Store::appStore, "1", "us", monday, "One"),
                                       seen(Store::appStore, "2", "us", monday, "Two")});
    // Repeats and the unknown "404" neither fail the call nor add entries. An id without a row is
    // simply absent from the map, so callers must look for it before using at().
    std::map<std::string, StoreApp> found =
        StoreAppStore::storeApps(*db, Store::appStore, {"2", "404", "2", "1", "2"}, "us");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.at("1").name, "One");
    EXPECT_EQ(found.at("2").name, "Two");
}

TEST_F(DatabaseStoreApps, StoreAppsOfNoIdsOpensNoAccess) {
    // Inside a write, any access of the in-memory database would wait for itself and throws instead.
    db->write([&](SQLiteConnection&) {
        // The empty list has to be answered before the database is opened. The next line shows
        // that the same call with one id does throw here, which is what gives this check its
        // meaning.
        EXPECT_TRUE(StoreAppStore::storeApps(*db, Store::appStore, {}, "us").empty());
        EXPECT_THROW(StoreAppStore::storeApps(*db, Store::appStore, {"1"}, "us"), std::logic_error);
    });
}

TEST_F(DatabaseStoreApps, StoreAppsSplitsAListLongerThanTheParameterLimit) {
    // With 1500 ids and at most 600 parameters per statement, at least three statements are
    // needed, and their results have to be joined into one map.
    constexpr int limit = 600;
    constexpr int count = 1500;
    std::vector<StoreApp> apps;
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(std::to_string(i));
        // Even ids exist in "us" and odd ones in "fr", so when "fr" is asked for, half the list
        // takes the direct match and half the fallback, in every part of the split.
        apps.push_back(
            seen(Store::appStore, ids.back(), i % 2 == 0 ? "us" : "fr", monday, "App " + ids.back()));
    }
    StoreAppStore::saveStoreApps(*db, apps);
    // SQLite keeps this limit per connection, so it must be set on the connection that the later
    // reads use. The check that follows would fail if reads went through another one.
    db->write([&](SQLiteConnection& c) { sqlite3_limit(c.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, limit); });
    // The limit holds: one statement for the whole list would fail.
    EXPECT_THROW(db->read([&](SQLiteConnection& c) { c.prepare("SELECT " + placeholders(limit + 1)); }),
                 SQLiteError);

    std::map<std::string, StoreApp> found = StoreAppStore::storeApps(*db, Store::appStore, ids, "fr");
    ASSERT_EQ(found.size(), static_cast<size_t>(count));
    // Ids 0 and 1499 are the two ends of the list, where a faulty split would drop entries. Id 0
    // is even and falls back to "us"; 1499 is odd and has its own "fr" row. Id 1234 lies beyond
    // the first two runs of 600.
    EXPECT_EQ(found.at("0").country, "us");
    EXPECT_EQ(found.at("1499").country, "fr");
    EXPECT_EQ(found.at("1234").name, "App 1234");
}

TEST_F(DatabaseStoreApps, FacelessAppStoreAppsGroupsIPhoneIdsWithoutIconByCountry) {
    StoreAppStore::saveStoreApps(*db,
                                 {
                                     seen(Store::appStore, "200", "us", monday),
                                     seen(Store::appStore, "100", "us", monday),
                                     seen(Store::appStore, "300", "fr", monday),
                                     seen(Store::appStore, "400", "us", monday, "Faced", {tideIcon, {}, {}}),
                                     seen(Store::iPad, "500", "us", monday),
                                     seen(Store::mac, "600", "us", monday),
                                     seen(Store::googlePlay, "com.seven", "us", monday),
                                 });
    // App 400 is left out for having an icon, and the iPad, Mac and Google Play apps for their
    // store. "200" was saved before "100", so the expected order within a country comes from the
    // ids and not from the order of saving.
    const std::map<std::string, std::vector<std::string>> expected = {{"fr", {"300"}},
                                                                      {"us", {"100", "200"}}};
    EXPECT_EQ(StoreAppStore::facelessAppStoreApps(*db), expected);
}

TEST_F(DatabaseStoreApps, FacelessTrackedAppsLooksAtEveryCountryOfTheSameStore) {
    addApp("ios", "111");
    addApp("ios", "222");
    addApp("android", "com.b");
    addApp("ipad", "111");
    // No Store value is expected for this text: the row must be skipped, not end the whole listing
    // with an error.
    addApp("windows", "000");
    StoreAppStore::saveStoreApps(
        *db, {
                 seen(Store::appStore, "111", "us", monday),
                 seen(Store::appStore, "111", "gb", monday, "Tide", {tideIcon, {}, {}}),
                 seen(Store::appStore, "222", "us", monday, "Tide", {std::nullopt, 4.5, 10}),
             });
    // App Store app 111 is left out because its "gb" row has an icon, even though its "us" row has
    // none. The iPad app with the same id gains nothing from that and is listed. App 222 has a
    // rating and a count but no icon, so it still counts as faceless, and com.b has no store row
    // at all.
    const std::vector<std::pair<Store, std::string>> expected = {
        {Store::iPad, "111"}, {Store::appStore, "222"}, {Store::googlePlay, "com.b"}};
    EXPECT_EQ(StoreAppStore::facelessTrackedApps(*db), expected);
}

TEST_F(DatabaseStoreApps, IconsWantedGivesEachAppOnceWithItsLatestIcon) {
    const Instant thursday = at("2024-03-07 09:00:00.000");
    // The newest row of app 1, from Thursday, has no icon. The wanted one is the latest icon, not
    // the icon of the latest row, so Wednesday's new.png is expected.
    StoreAppStore::saveStoreApps(
        *db, {
                 seen(Store::appStore, "1", "us", monday, "One", {"https://example.com/old.png", {}, {}}),
                 seen(Store::appStore, "1", "gb", wednesday, "One", {"https://example.com/new.png", {}, {}}),
                 seen(Store::appStore, "1", "fr", thursday, "One", {}),
                 seen(Store::appStore, "2", "us", tuesday, "Two", {"https://example.com/two.png", {}, {}}),
                 seen(Store::googlePlay, "x", "us", wednesday, "X", {"https://example.com/x.png", {}, {}}),
             });
    // Both raw rows carry the latest time, yet neither may appear: the first has an icon that is
    // no address, the second a store outside those that are read.
    rawStoreApp("ios", "3", "us", "no address", thursday);
    rawStoreApp("watch", "4", "us", "https://example.com/watch.png", thursday);
    const std::vector<IconWanted> expected = {
        {Store::googlePlay, "x", "https://example.com/x.png"},
        {Store::appStore, "1", "https://example.com/new.png"},
        {Store::appStore, "2", "https://example.com/two.png"},
    };
    EXPECT_EQ(StoreAppStore::iconsWanted(*db), expected);
}

TEST_F(DatabaseStoreApps, MarketCountriesGivesEachEnabledCountryOnceInMarketOrder) {
    db->write([](SQLiteConnection& c) {
        c.executeScript(
            "INSERT INTO market (store, country, language, enabled) VALUES"
            " ('ios', 'us', 'en', 1), ('ios', 'fr', 'fr', 1), ('ios', 'us', 'es', 1), ('android', 'de', "
            "'de', 1),"
            " ('ios', 'gb', 'en', 0), ('ios', 'ca', 'en', 1), ('ios', 'ca', 'fr', 1);");
    });
    // "us" and "ca" each have two languages but appear once, and "gb" is disabled. The order is
    // that of the inserted markets; sorted by name, "ca" would come first.
    EXPECT_EQ(StoreAppStore::marketCountries(*db, Store::appStore),
              (std::vector<std::string>{"us", "fr", "ca"}));
    EXPECT_EQ(StoreAppStore::marketCountries(*db, Store::googlePlay), (std::vector<std::string>{"de"}));
    EXPECT_TRUE(StoreAppStore::marketCountries(*db, Store::mac).empty());
}

TEST_F(DatabaseStoreApps, RelinkGivesADraftItsStoreEntryAndKeepsTheRest) {
    // Ownership and label are set to values other than the helper's defaults, so that losing them
    // in the relink shows up.
    int64_t id = addApp("ios", "draft-1a2b", "My idea", true, "Idea");
    db->write([&](SQLiteConnection& c) {
        // Rows are inserted parents first, and the literal ids 1 hold because these are the first
        // rows of new tables. The tracking row refers to the app by its row id, which is what ties
        // it to the relink.
        c.execute("INSERT INTO concept (label) VALUES ('sleep')");
        c.execute("INSERT INTO market (store, country, language) VALUES ('ios', 'us', 'en')");
        c.execute("INSERT INTO phrase (concept_id, market_id, text) VALUES (1, 1, 'sleep')");
        c.execute("INSERT INTO tracking (app_id, phrase_id, since) VALUES (?, 1, '2024-03-01')", id);
    });
    TrackedApp linked = StoreAppStore::relink(*db, id, "1234567", "Tide: Sleep");
    // Store id and name change while row id, ownership and label stay, and with the new store id
    // the app no longer counts as a draft.
    EXPECT_EQ(linked, (TrackedApp{id, Store::appStore, "1234567", "Tide: Sleep", true, "Idea"}));
    EXPECT_FALSE(linked.isDraft());
    // The tracking row must still hang on the same app id. A relink done by deleting and inserting
    // the app could lose it or leave it behind.
    EXPECT_EQ(db->read([&](SQLiteConnection& c) {
        return c.scalar<int64_t>("SELECT COUNT(*) FROM tracking WHERE app_id = ?", id);
    }),
              1);
}

TEST_F(DatabaseStoreApps, RelinkOfAMissingAppIsCorruptAndChangesNothing) {
    addApp("ios", "draft-x", "Draft");
    try {
        // The single app has row id 1, so 12 matches nothing, and that has to be reported as an
        // error instead of passing as an update of zero rows.
        StoreAppStore::relink(*db, 12, "1234567", "Tide");
        FAIL() << "relinked a missing app";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.text(), "app 12 gone");
    }
    // Joins every app into one text, so an added row would show as well as a changed one.
    EXPECT_EQ(db->read([](SQLiteConnection& c) {
        return c.scalar<std::string>("SELECT group_concat(store_id || '/' || name) FROM app");
    }),
              "draft-x/Draft");
}

TEST_F(DatabaseStoreApps, RelinkOntoAnotherAppsStoreIdFailsAndChangesNothing) {
    int64_t draft = addApp("ios", "draft-x", "Draft");
    addApp("ios", "999", "Taken");
    try {
        // "999" already belongs to another app of the same store, so the database's own constraint
        // refuses the update, and the error reaches the caller as a SQLiteError.
        StoreAppStore::relink(*db, draft, "999", "Tide");
        FAIL() << "relinked onto a taken store id";
    } catch (const SQLiteError& error) {
        EXPECT_TRUE(error.isConstraint());
    }
    // Name and store id are read together: a new name kept beside the old id would mean that the
    // relink was half done.
    EXPECT_EQ(db->read([&](SQLiteConnection& c) {
        return c.scalar<std::string>("SELECT store_id || '/' || name FROM app WHERE id = ?", draft);
    }),
              "draft-x/Draft");
}

TEST_F(DatabaseStoreApps, UnreleasedAppsReadsTheDecimalPiecesOfTheSetting) {
    // A piece counts when all of it is a decimal number with an optional sign that fits 64 bits.
    // From the last text, 8 and -2 remain; pieces with a space, an exponent, a hex prefix or a
    // fraction, lone signs and the twenty-digit number are dropped without an error. A missing
    // setting and an empty one both give the empty set.
    const std::vector<std::pair<std::optional<std::string>, std::set<int64_t>>> cases = {
        {std::nullopt, {}},  {"", {}},    {"3,17,42", {3, 17, 42}},
        {"5,,x,7,", {5, 7}}, {",,,", {}}, {"+8,-2, 9,10 ,1e3,0x10,4.0,+,-,99999999999999999999", {8, -2}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.value_or("(absent)"));
        auto fresh = QuorvelDatabase::inMemory();
        if (text)
            fresh->write([&text = text](SQLiteConnection& c) {
                // The init-capture gives the lambda an ordinary reference, as not every compiler
                // accepts a structured binding captured directly.
                c.execute("INSERT INTO setting (key, value) VALUES ('apps.unreleased', ?)", *text);
            });
        EXPECT_EQ(StoreAppStore::unreleasedApps(*fresh), expected);
    }
}

TEST_F(DatabaseStoreApps, SetUnreleasedRewritesTheSortedList) {
    struct Case {
        std::optional<std::string> stored;
        int64_t id;
        bool unreleased;
        std::string expected;
    };
    // The stored text is parsed, changed and written back whole. "5,,x,7," reads as 5 and 7, and
    // adding 3 gives "3,5,7" without the unreadable pieces. Sorting is by number: 100 comes after
    // 17, where text order would put it first. Adding an id already there or removing an absent
    // one leaves the list as it was.
    const std::vector<Case> cases = {
        {"5,,x,7,", 3, true, "3,5,7"}, {std::nullopt, 42, true, "42"}, {"42", 42, false, ""},
        {"3,5,7", 5, true, "3,5,7"},   {"3,5,7", 9, false, "3,5,7"},   {"17,3", 100, true, "3,17,100"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored.value_or("(absent)") + " " + std::to_string(test.id));
        auto fresh = QuorvelDatabase::inMemory();
        if (test.stored)
            fresh->write([&](SQLiteConnection& c) {
                c.execute("INSERT INTO setting (key, value) VALUES ('apps.unreleased', ?)", *test.stored);
            });
        StoreAppStore::setUnreleased(*fresh, test.id, test.unreleased);
        // Reads the text itself and not unreleasedApps, which would hide a wrong order or leftover
        // pieces. After the last id is removed, the setting is expected to remain with an empty
        // value.
        EXPECT_EQ(fresh->read([](SQLiteConnection& c) {
            return c.scalar<std::string>("SELECT value FROM setting WHERE key = 'apps.unreleased'");
        }),
                  test.expected);
    }
}
}  // namespace
