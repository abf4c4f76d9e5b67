/*
 * Checks how app listings are stored: daily snapshots, change events, the experiments those
 * changes open, store app details and ratings. GoogleTest builds a new fixture for each test, so
 * every test starts from its own in-memory database holding two app rows. Tests write through the
 * store functions or raw SQL and read back through the store functions or through queries that
 * show the stored columns themselves. The central path is saveListing, where one call takes
 * snapshot, store app, rating and changes together and keeps either all of them or nothing. Raw
 * SQL also plants rows that the readers must refuse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/ExperimentStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RatingStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "support/Values.h"

using namespace quorvel;

namespace {

using testvalues::at;
using testvalues::day;

// Only name and rating vary, so two listings built here are equal exactly when both arguments
// match. That lets the tests tell snapshots apart by name alone. The snapshot format test relies
// on there being four fields.
ListingSnapshot listing(const std::string& name, const std::string& rating = "4.5") {
    return ListingSnapshot{{{ListingField::name, name},
                            {ListingField::subtitle, "Sleep sounds"},
                            {ListingField::rating, rating},
                            {ListingField::ratingCount, "1200"}}};
}

// The id stays empty because the database assigns it on saving. Passing nullopt for before or
// after makes a change that lacks that side.
ChangeEvent change(int64_t appID, ListingField field, const std::string& dayText,
                   const std::string& country = "us", std::optional<std::string> before = "old",
                   std::optional<std::string> after = "new") {
    return ChangeEvent{std::nullopt,     appID,       country, field, std::move(before),
                       std::move(after), day(dayText)};
}

class DatabaseListings : public ::testing::Test {
  protected:
    // Must stay declared above app and other: members are initialised in declaration order, and
    // addApp already writes through db.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // The first row inserted into the app table. The raw snapshot inserts further down write app
    // id 1 and expect to hit this app, so nothing may be added before it.
    int64_t app = addApp("123");
    int64_t other = addApp("456");
    const Instant takenAt = at("2024-02-10 06:30:00.000");

    // Reads the new row id inside the same write as the insert, on the same connection, so no
    // other insert can come between the two.
    int64_t addApp(const std::string& storeID) const {
        return db->write([&](SQLiteConnection& c) {
            c.execute("INSERT INTO app (store, store_id, name) VALUES ('ios', ?, 'App')", storeID);
            return c.lastInsertRowID();
        });
    }
    // The table name is joined into the SQL because a bound parameter can't stand for an
    // identifier. Dereferencing is fine here since COUNT(*) yields one row even for an empty
    // table.
    int64_t count(const std::string& table) const {
        return db->read(
            [&](SQLiteConnection& c) { return *c.scalar<int64_t>("SELECT COUNT(*) FROM " + table); });
    }
    void exec(const std::string& sql) const {
        db->write([&](SQLiteConnection& c) { c.executeScript(sql); });
    }
    // Fixes the listing to app, "us" and takenAt, with no store app and no rating, so that only
    // the changes, the flag and the day can alter the outcome.
    std::vector<ChangeEvent> saveListing(const std::vector<ChangeEvent>& changes, bool opensExperiment,
                                         Day on = day("2024-02-10")) const {
        return ListingStore::saveListing(*db, on, app, "us", listing("Tide"), takenAt, std::nullopt, changes,
                                         opensExperiment, std::nullopt);
    }
};

// Runs one saveListing per case and checks which change, if any, the experiment points to. The
// returned changes must match the given ones in order, apart from their new ids.
TEST_F(DatabaseListings, SaveListingOpensOneExperimentOnTheFirstChangeThatCanOpenOne) {
    struct Case {
        const char* what;
        std::vector<ListingField> fields;
        bool opensExperiment;
        std::optional<size_t> experimentOn;  // index of the change the experiment follows
    };
    using F = ListingField;
    // In the first case version (0) can't open an experiment, subtitle (1) does, and name (2)
    // could but comes too late, so the expected index is 1. The second case has the same fields
    // with the flag off and opens nothing.
    const std::vector<Case> cases = {
        {"version, subtitle, name", {F::version, F::subtitle, F::name}, true, 1},
        {"the same without opening", {F::version, F::subtitle, F::name}, false, std::nullopt},
        {"only a version", {F::version}, true, std::nullopt},
        {"fields that never open one",
         {F::promotionalText, F::screenshotsHash, F::rating, F::ratingCount, F::installs, F::icon},
         true,
         std::nullopt},
        {"keywords first", {F::keywords, F::name}, true, 0},
        {"short description after a rating", {F::rating, F::shortDescription}, true, 1},
        {"description digest", {F::icon, F::descriptionHash, F::subtitle}, true, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // All cases share one database, so both tables are emptied each round; otherwise the
        // checks for exactly one experiment and for equal change lists would see rows of earlier
        // cases. Experiments go first because they hold ids of change events.
        exec("DELETE FROM experiment; DELETE FROM change_event;");
        std::vector<ChangeEvent> given;
        for (ListingField field : test.fields)
            given.push_back(change(app, field, "2024-02-10"));
        std::vector<ChangeEvent> saved = saveListing(given, test.opensExperiment);

        ASSERT_EQ(saved.size(), given.size());
        for (size_t i = 0; i < saved.size(); ++i) {
            ASSERT_TRUE(saved[i].id);
            // Only the id may differ from what was given. Clearing it on a copy lets the whole
            // event be compared, while saved keeps its ids for the checks below.
            ChangeEvent withoutID = saved[i];
            withoutID.id.reset();
            EXPECT_EQ(withoutID, given[i]);
        }
        // The changes all fall on one day, so reading them back in day and id order gives the
        // order in which they were passed.
        EXPECT_EQ(ListingStore::changes(*db, app, std::nullopt), saved);
        std::vector<Experiment> experiments = ExperimentStore::experiments(*db, app);
        // Tests whether an index is present, not its value: index 0 in "keywords first" still
        // counts as an expected experiment.
        if (!test.experimentOn) {
            EXPECT_TRUE(experiments.empty());
            continue;
        }
        // Stops the test here unless there is exactly one, since the lines below index into the
        // vector.
        ASSERT_EQ(experiments.size(), 1u);
        EXPECT_EQ(experiments[0].changeID, *saved[*test.experimentOn].id);
        EXPECT_EQ(experiments[0].appID, app);
        EXPECT_EQ(experiments[0].country, "us");
        EXPECT_EQ(experiments[0].openedOn, day("2024-02-10"));
    }
}

// The dates cross a leap February, a year end and a common February. From 2024-02-10, 19 days
// reach February 29 and 9 more give March 9; from 2023-02-10, 18 days reach February 28 and 10
// more give March 10.
TEST_F(DatabaseListings, TheVerdictFallsTwentyEightDaysAfterTheOpening) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2024-02-10", "2024-03-09"},
        {"2023-12-20", "2024-01-17"},
        {"2023-02-10", "2023-03-10"},
        {"2024-02-01", "2024-02-29"},
    };
    for (const auto& [opened, verdict] : cases) {
        SCOPED_TRACE(opened);
        // Change events may pile up across cases, as the query reads only experiment. That table
        // must hold a single row, because the query has neither a filter nor an order.
        exec("DELETE FROM experiment;");
        saveListing({change(app, ListingField::name, opened)}, true, day(opened));
        // Joining NULL with || makes the whole text NULL in SQLite, so ifnull turns the verdict
        // into '-'. The expected '-' shows that a newly opened experiment has a verdict day but no
        // verdict yet.
        EXPECT_EQ(db->read([](SQLiteConnection& c) {
            return c.scalar<std::string>(
                "SELECT opened_on || ' ' || verdict_on || ' ' || ifnull(verdict, '-') "
                "FROM experiment");
        }),
                  opened + " " + verdict + " -");
    }
}

TEST_F(DatabaseListings, ChangesKeepTheirOwnAppCountryAndDay) {
    // The change differs from the listing it is saved with in app, country and day (other, gb,
    // February 8 against app, us, February 10), so any value wrongly taken from the listing would
    // show.
    std::vector<ChangeEvent> saved =
        saveListing({change(other, ListingField::subtitle, "2024-02-08", "gb", std::nullopt, "Rest")}, true);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(ListingStore::changes(*db, app, std::nullopt).empty());
    EXPECT_EQ(ListingStore::changes(*db, other, std::string("gb")), saved);
    EXPECT_EQ(saved[0].before, std::nullopt);
    // The experiment belongs to the listing read, not to the change's own app and day.
    std::vector<Experiment> experiments = ExperimentStore::experiments(*db, std::nullopt);
    ASSERT_EQ(experiments.size(), 1u);
    EXPECT_EQ(experiments[0].appID, app);
    EXPECT_EQ(experiments[0].country, "us");
    EXPECT_EQ(experiments[0].openedOn, day("2024-02-10"));
}

TEST_F(DatabaseListings, SaveListingWithoutChangesStoresSnapshotStoreAppAndRating) {
    StoreApp seen{Store::appStore, "123", "us", "Tide", AppFace{"https://example.com/i.png", 4.5, 1200},
                  takenAt};
    // The flag asks for an experiment, but with an empty change list there is nothing for one to
    // follow, so both the change and the experiment table stay empty.
    std::vector<ChangeEvent> saved =
        ListingStore::saveListing(*db, day("2024-02-10"), app, "us", listing("Tide"), takenAt, seen, {}, true,
                                  RatingReading{day("2024-02-10"), 4.5, 1200, true});
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(ListingStore::snapshot(*db, app, "us", day("2024-02-10")), listing("Tide"));
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "123", "us"), seen);
    // Read as raw columns to show how the reading is stored, with the exact flag as 1.
    EXPECT_EQ(db->read([&](SQLiteConnection& c) {
        return c.scalar<std::string>(
            "SELECT day || ' ' || rating || ' ' || rating_count || ' ' || exact FROM rating_day WHERE app_id "
            "= ?",
            app);
    }),
              "2024-02-10 4.5 1200 1");
    EXPECT_EQ(count("change_event"), 0);
    EXPECT_EQ(count("experiment"), 0);
}

TEST_F(DatabaseListings, TheStoreAppOfAListingKeepsWhatTheReadingLacks) {
    StoreApp first{Store::appStore, "123", "us", "Tide", AppFace{"https://example.com/i.png", 4.5, 1200},
                   takenAt};
    StoreAppStore::saveStoreApps(*db, {first});
    // A later sighting with an empty name and an empty face. Saving it must move seenAt forward
    // yet leave the stored name, icon, rating and count alone, so the expected row is first with
    // only its time changed.
    StoreApp bare{Store::appStore, "123", "us", "", AppFace{}, at("2024-02-11 06:30:00.000")};
    ListingStore::saveListing(*db, day("2024-02-11"), app, "us", listing("Tide"), bare.seenAt, bare, {},
                              false, std::nullopt);
    StoreApp expected = first;
    expected.seenAt = bare.seenAt;
    EXPECT_EQ(StoreAppStore::storeApp(*db, Store::appStore, "123", "us"), expected);
}

TEST_F(DatabaseListings, ARatingLandsUnderItsOwnDayAndAMissingCountIsNull) {
    // The listing is of February 10 but its rating reading is of February 9. The row takes its day
    // from the reading and its country, "fr", from the listing.
    ListingStore::saveListing(*db, day("2024-02-10"), app, "fr", listing("Tide"), takenAt, std::nullopt, {},
                              false, RatingReading{day("2024-02-09"), 4.25, std::nullopt, false});
    EXPECT_EQ(db->read([&](SQLiteConnection& c) {
        return c.scalar<std::string>(
            "SELECT country || ' ' || day || ' ' || rating || ' ' || "
            "ifnull(rating_count, 'NULL') || ' ' || exact FROM rating_day");
    }),
              "fr 2024-02-09 4.25 NULL 0");
}

TEST_F(DatabaseListings, KeepRatingReplacesTheReadingOfTheSameDayWhole) {
    // Readings are kept per app, country and day. The second one replaces the first whole, so its
    // absent count overwrites 1200 with NULL instead of keeping it, unlike the store app, where
    // missing values are filled from the old row. The other day and the other country keep rows of
    // their own.
    RatingStore::keepRating(*db, app, "us", RatingReading{day("2024-02-10"), 4.6, 1200, true});
    RatingStore::keepRating(*db, app, "us", RatingReading{day("2024-02-10"), 4.4, std::nullopt, false});
    RatingStore::keepRating(*db, app, "us", RatingReading{day("2024-02-11"), 4.7, 1300, true});
    RatingStore::keepRating(*db, app, "gb", RatingReading{day("2024-02-10"), 4.1, 80, true});
    // The inner query sorts by country and day so that group_concat joins the rows in a known
    // order, with gb ahead of us.
    EXPECT_EQ(db->read([&](SQLiteConnection& c) {
        return c.scalar<std::string>(
            "SELECT group_concat(country || ' ' || day || ' ' || rating || ' ' || ifnull(rating_count, "
            "'NULL') || ' ' "
            "|| exact, '; ') FROM (SELECT * FROM rating_day ORDER BY country, day)");
    }),
              "gb 2024-02-10 4.1 80 1; us 2024-02-10 4.4 NULL 0; us 2024-02-11 4.7 1300 1");
}

// Both calls must throw and leave no trace, which holds only if all steps of saveListing share one
// transaction. In the first call a valid change precedes the failing one, so rows already written
// have to be undone as well.
TEST_F(DatabaseListings, AFailingStepLeavesNothingOfTheListing) {
    StoreApp seen{Store::appStore, "123", "us", "Tide", AppFace{}, takenAt};
    RatingReading rating{day("2024-02-10"), 4.5, 10, true};
    // A change of an app that does not exist fails on its foreign key after the other steps ran.
    EXPECT_THROW(ListingStore::saveListing(*db, day("2024-02-10"), app, "us", listing("Tide"), takenAt, seen,
                                           {change(app, ListingField::name, "2024-02-10"),
                                            change(999, ListingField::name, "2024-02-10")},
                                           true, rating),
                 SQLiteError);
    // So does a listing of an unknown app, at its first statement.
    EXPECT_THROW(ListingStore::saveListing(*db, day("2024-02-10"), 999, "us", listing("Tide"), takenAt, seen,
                                           {}, false, rating),
                 SQLiteError);
    // The tables saveListing can write to. Checking them after both calls covers both failures at
    // once, and the table name in the message tells which one kept a row.
    for (const char* table : {"snapshot", "store_app", "rating_day", "change_event", "experiment"})
        EXPECT_EQ(count(table), 0) << table;
}

TEST_F(DatabaseListings, TheSnapshotIsKeptAsItsFieldsObject) {
    ListingStore::saveSnapshot(*db, day("2024-02-10"), app, "us", listing("Tide", "4.5"), takenAt);
    EXPECT_EQ(db->read([](SQLiteConnection& c) {
        return c.scalar<std::string>(
            "SELECT json_extract(fields, '$.fields.rating') || ' ' || "
            "json_extract(fields, '$.fields.ratingCount') || ' ' || "
            "json_extract(fields, '$.fields.name') || ' ' || taken_at FROM snapshot");
    }),
              "4.5 1200 Tide 2024-02-10 06:30:00.000");
    // The SQL above shows that the wanted values are there but would not notice extra ones.
    // Parsing the text shows one top-level key, fields, with just the four values of listing().
    JSON stored = parseJSON(
        *db->read([](SQLiteConnection& c) { return c.scalar<std::string>("SELECT fields FROM snapshot"); }));
    EXPECT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.at("fields").size(), 4u);
}

// One snapshot is kept per app, country and day. The evening save replaces both the fields and
// taken_at of the morning one, while gb adds its own row, hence a count of 2.
TEST_F(DatabaseListings, ASecondSnapshotOfTheSameDayReplacesTheFirst) {
    ListingStore::saveSnapshot(*db, day("2024-02-10"), app, "us", listing("Tide"), takenAt);
    ListingStore::saveSnapshot(*db, day("2024-02-10"), app, "us", listing("Tide: Sleep"),
                               at("2024-02-10 18:00:00.000"));
    ListingStore::saveSnapshot(*db, day("2024-02-10"), app, "gb", listing("Tide GB"), takenAt);
    EXPECT_EQ(count("snapshot"), 2);
    EXPECT_EQ(ListingStore::snapshot(*db, app, "us", day("2024-02-10")), listing("Tide: Sleep"));
    EXPECT_EQ(db->read([&](SQLiteConnection& c) {
        return c.scalar<std::string>("SELECT taken_at FROM snapshot WHERE country = 'us'");
    }),
              "2024-02-10 18:00:00.000");
}

TEST_F(DatabaseListings, LastSnapshotIsTheLatestStrictlyBeforeTheDay) {
    ListingStore::saveSnapshot(*db, day("2024-02-03"), app, "us", listing("Third"), takenAt);
    ListingStore::saveSnapshot(*db, day("2024-02-05"), app, "us", listing("Fifth"), takenAt);
    // These two lie between the wanted snapshots. Asking for the last one before February 5 would
    // return a row of February 4 instead of February 3 if the lookup ignored either country or
    // app.
    ListingStore::saveSnapshot(*db, day("2024-02-04"), app, "gb", listing("Other country"), takenAt);
    ListingStore::saveSnapshot(*db, day("2024-02-04"), other, "us", listing("Other app"), takenAt);
    struct Case {
        std::string before;
        std::optional<std::string> day;
        std::optional<std::string> name;
    };
    // The bound is exclusive: February 5 skips the snapshot of that day and finds February 3,
    // February 6 finds February 5, and February 3 finds nothing, as no earlier one exists.
    const std::vector<Case> cases = {
        {"2024-02-05", "2024-02-03", "Third"},
        {"2024-02-06", "2024-02-05", "Fifth"},
        {"2024-02-04", "2024-02-03", "Third"},
        {"2024-02-03", std::nullopt, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.before);
        auto found = ListingStore::lastSnapshot(*db, app, "us", day(test.before));
        if (!test.day) {
            EXPECT_EQ(found, std::nullopt);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->first, day(*test.day));
        EXPECT_EQ(found->second, listing(*test.name));
    }
    // Unlike lastSnapshot, this lookup wants the exact day and does not fall back to the one of
    // February 3.
    EXPECT_EQ(ListingStore::snapshot(*db, app, "us", day("2024-02-04")), std::nullopt);
}

TEST_F(DatabaseListings, StoredSnapshotsThatDoNotReadFail) {
    // February 30 is no calendar day, yet as text it sorts before 2024-03-01, so the lookup below
    // picks this row and then has to refuse its day.
    exec(
        "INSERT INTO snapshot VALUES ('2024-02-30', 1, 'us', '{\"fields\":{}}', '2024-02-10 06:30:00.000');");
    // Written as try and catch, since EXPECT_THROW would check the type but not the text, which
    // names the part that could not be read.
    try {
        ListingStore::lastSnapshot(*db, app, "us", day("2024-03-01"));
        FAIL() << "read a snapshot of no day";
    } catch (const StorageError& error) {
        EXPECT_EQ(error.text(), "snapshot day");
    }
    // Two kinds of damage: the first row breaks off in the middle of its JSON, the second is valid
    // JSON with an unknown field name. They fail with different error types.
    exec(
        "INSERT INTO snapshot VALUES ('2024-01-10', 1, 'gb', '{\"fields\":', '2024-02-10 06:30:00.000');"
        "INSERT INTO snapshot VALUES ('2024-01-11', 1, 'gb', '{\"fields\":{\"colour\":\"red\"}}', "
        "'2024-02-10 06:30:00.000');");
    EXPECT_THROW(ListingStore::snapshot(*db, app, "gb", day("2024-01-10")), JSONError);
    EXPECT_THROW(ListingStore::snapshot(*db, app, "gb", day("2024-01-11")), DecodingError);
    // The day given is excluded, so this picks the broken-off row of January 10, not the unknown
    // field of January 11, and the error is again a JSONError.
    EXPECT_THROW(ListingStore::lastSnapshot(*db, app, "gb", day("2024-01-11")), JSONError);
}

TEST_F(DatabaseListings, ChangesComeByDayThenIdOfOneOrEveryCountry) {
    // Saved out of day order so that ids and days disagree: late has the lowest id but must come
    // last. The two changes of February 10 are then told apart by id.
    ChangeEvent late = ListingStore::save(*db, change(app, ListingField::name, "2024-02-12", "us"));
    ChangeEvent early = ListingStore::save(*db, change(app, ListingField::subtitle, "2024-02-10", "gb"));
    ChangeEvent sameDay = ListingStore::save(*db, change(app, ListingField::keywords, "2024-02-10", "us"));
    ListingStore::save(*db, change(other, ListingField::name, "2024-02-01", "us"));
    EXPECT_EQ(ListingStore::changes(*db, app, std::nullopt),
              (std::vector<ChangeEvent>{early, sameDay, late}));
    EXPECT_EQ(ListingStore::changes(*db, app, std::string("us")), (std::vector<ChangeEvent>{sameDay, late}));
    EXPECT_TRUE(ListingStore::changes(*db, app, std::string("de")).empty());
}

TEST_F(DatabaseListings, SaveIgnoresTheIdItIsGiven) {
    ChangeEvent given = change(app, ListingField::name, "2024-02-10");
    // An id far from what the first row of a fresh table gets, so a stored 77 could only come from
    // the caller. The experiment below does the same with 55.
    given.id = 77;
    ChangeEvent saved = ListingStore::save(*db, given);
    ASSERT_TRUE(saved.id);
    EXPECT_NE(*saved.id, 77);
    Experiment experiment{55, *saved.id, app, "us", day("2024-02-10"), day("2024-03-09")};
    Experiment savedExperiment = ExperimentStore::save(*db, experiment);
    ASSERT_TRUE(savedExperiment.id);
    EXPECT_NE(*savedExperiment.id, 55);
    // Takes over the assigned id so that the remaining fields can be compared as a whole with what
    // was stored.
    experiment.id = savedExperiment.id;
    EXPECT_EQ(ExperimentStore::experiments(*db, app), std::vector<Experiment>{experiment});
}

TEST_F(DatabaseListings, ExperimentsOfOneOrEveryAppByOpeningDayThenId) {
    ChangeEvent a = ListingStore::save(*db, change(app, ListingField::name, "2024-02-10"));
    ChangeEvent b = ListingStore::save(*db, change(other, ListingField::name, "2024-02-10"));
    // Saved first but opened last, so sorting by id alone would put it in front. The other two
    // share an opening day and follow their ids.
    Experiment late = ExperimentStore::save(
        *db, Experiment{std::nullopt, *a.id, app, "us", day("2024-03-01"), day("2024-03-29")});
    Experiment first = ExperimentStore::save(
        *db, Experiment{std::nullopt, *b.id, other, "us", day("2024-02-10"), day("2024-03-09")});
    Experiment second = ExperimentStore::save(
        *db, Experiment{std::nullopt, *a.id, app, "gb", day("2024-02-10"), day("2024-03-09")});
    EXPECT_EQ(ExperimentStore::experiments(*db, std::nullopt),
              (std::vector<Experiment>{first, second, late}));
    EXPECT_EQ(ExperimentStore::experiments(*db, app), (std::vector<Experiment>{second, late}));
}

TEST_F(DatabaseListings, StoredChangesAndExperimentsThatDoNotReadAreCorrupt) {
    ChangeEvent saved = ListingStore::save(*db, change(app, ListingField::name, "2024-02-10"));
    ExperimentStore::save(
        *db, Experiment{std::nullopt, *saved.id, app, "us", day("2024-02-10"), day("2024-03-09")});
    // Turns the outcome into a text that can be compared: the error's text, or "(read)" if the
    // call succeeded. Other exception types are not caught and fail the test.
    auto corruptText = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const StorageError& error) {
            return error.text();
        }
        return "(read)";
    };
    exec("UPDATE change_event SET field = 'colour'");
    EXPECT_EQ(corruptText([&] { ListingStore::changes(*db, app, std::nullopt); }), "change_event");
    // Sets the field back to a valid name, so that this time only the day can be the cause. Its
    // digits are a real date but in the wrong format.
    exec("UPDATE change_event SET field = 'name', day = '10/02/2024'");
    EXPECT_EQ(corruptText([&] { ListingStore::changes(*db, app, std::nullopt); }), "change_event");
    exec("UPDATE experiment SET verdict_on = '2024-02-30'");
    EXPECT_EQ(corruptText([&] { ExperimentStore::experiments(*db, std::nullopt); }), "experiment");
}

}  // namespace
