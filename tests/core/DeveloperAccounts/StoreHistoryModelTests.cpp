/*
 * Checks the path from stored rows to an exported table: HistoryStore reads the archive,
 * StoreHistory::model joins those reads with traffic into one value, and DataTables::storeHistory
 * lays that value out. Steps that need no database, such as reading stamps and adding up months,
 * are tested on plain values. The database tests share the StoreHistoryData fixture, whose helpers
 * insert raw rows; these have to be in place before the model is asked for, since it holds what
 * was read at that moment. The table tests build their models by hand, so they depend on no stored
 * rows.
 */
#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/DataTables+Accounts.h"
#include "QuorvelCore/Records/Listings/ArchivedChange.h"
#include "QuorvelCore/Strings/Export.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/Values.h"

namespace StoreHistoryModelTests {

using namespace quorvel;

using testvalues::day;

// --- Days of capture stamps and progress ----------------------------------------------------------

TEST(ArchivedChange, DayOfCaptureStamp) {
    // A stamp counts only if its first eight characters are plain digits that form a real date.
    // Characters here are what a reader sees, not bytes: a "5" joined to a combining accent is one
    // character and no digit, though its first byte alone would complete 2019-03-05.
    const std::pair<const char*, std::optional<Day>> cases[] = {
        {"20190305123000", day("2019-03-05")},
        {"20190305", day("2019-03-05")},
        {"20240229000000", day("2024-02-29")},
        {"20190230120000", std::nullopt},  // 30 February
        {"20231301000000", std::nullopt},
        {"2019", std::nullopt},
        {"2019030", std::nullopt},
        {"", std::nullopt},
        {"2019-03-05", std::nullopt},
        {"2019030\u0035\u0301", std::nullopt},  // the eighth character is "5" with a combining accent
        {"20190305\u00e9", day("2019-03-05")},  // what follows the first eight characters is not read
        {"\uff12\uff10\uff11\uff190305", std::nullopt},  // full-width digits
    };
    for (const auto& [stamp, expected] : cases) {
        EXPECT_EQ(ArchivedChange::dayOfStamp(stamp), expected) << stamp;
        // The day of a whole change has to agree with the static function for the same stamp; its
        // field and texts play no part.
        EXPECT_EQ((ArchivedChange{stamp, ListingField::name, std::nullopt, "A"}.day()), expected) << stamp;
    }
}

TEST(ArchivedChange, CapturesLeftNeverBelowZero) {
    struct Case {
        int64_t examined;
        std::optional<int64_t> total;
        int64_t left;
    };
    // What is left is total minus examined with zero as the floor: 12 - 5 gives 7, while 15
    // examined of 12 gives 0 and not -3. An unknown total also gives 0. In the last row a plain
    // subtraction would overflow, because the smallest int64_t minus 1 does not fit.
    const Case cases[] = {
        {0, std::nullopt, 0},
        {3, std::nullopt, 0},
        {15, 12, 0},
        {5, 12, 7},
        {12, 12, 0},
        {0, 40, 40},
        {1, std::numeric_limits<int64_t>::min(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((ArchiveProgress{c.examined, c.total}.left()), c.left) << c.examined;
        // ArchiveSummary carries the same two numbers as ArchiveProgress and must follow the same
        // rule, so each case runs through both types.
        ArchiveSummary summary;
        summary.examined = c.examined;
        summary.total = c.total;
        EXPECT_EQ(summary.left(), c.left) << c.examined;
    }
}

// --- Months -----------------------------------------------------------------------------------------

TEST(StoreHistoryMonths, SearchTrafficByMonthWithoutEmptyMonths) {
    const std::vector<SearchTrafficTotal> days = {
        {day("2024-01-30"), 10, 4, 1},
        {day("2024-01-31"), 5, 2, 0},
        {day("2024-03-02"), 7, 3, 2},
    };
    // January adds up its two days: 10 + 5 = 15, 4 + 2 = 6 and 1 + 0 = 1. February has no days and
    // gets no row of zeros, so a caller must not take neighbouring rows for consecutive months.
    const std::vector<SearchTrafficMonth> expected = {{"2024-01", 15, 6, 1}, {"2024-03", 7, 3, 2}};
    EXPECT_EQ(StoreHistory::months(days), expected);
    // The element type is spelled out because it picks between the two overloads of months(); a
    // bare pair of braces would fit both.
    EXPECT_TRUE(StoreHistory::months(std::vector<SearchTrafficTotal>{}).empty());
}

TEST(StoreHistoryMonths, PlayListingByMonth) {
    const std::vector<PlayListingTotal> days = {
        {day("2023-12-31"), 9, 1},
        {day("2024-01-01"), 4, 2},
        {day("2024-01-20"), 6, 3},
    };
    // The month key holds the year, so 2023-12 and 2024-01 stay apart. The two January days give 4
    // + 6 = 10 and 2 + 3 = 5.
    const std::vector<PlayListingMonth> expected = {{"2023-12", 9, 1}, {"2024-01", 10, 5}};
    EXPECT_EQ(StoreHistory::months(days), expected);
    EXPECT_TRUE(StoreHistory::months(std::vector<PlayListingTotal>{}).empty());
}

TEST(StoreHistoryMonths, SumsStopAtTheLimits) {
    const int64_t most = std::numeric_limits<int64_t>::max();
    const std::vector<PlayListingTotal> days = {{day("2024-01-01"), most, -most}, {day("2024-01-02"), 5, -5}};
    // Sums stop at the ends of int64_t instead of wrapping round. The largest value plus 5 stays
    // the largest; -most is one above the smallest value, so taking 5 more from it ends at the
    // smallest.
    const std::vector<PlayListingMonth> expected = {{"2024-01", most, std::numeric_limits<int64_t>::min()}};
    EXPECT_EQ(StoreHistory::months(days), expected);
}

// --- Database reads of the archive ------------------------------------------------------------------

class StoreHistoryData : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so each one starts with its own empty
    // database and no rows carry over.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    // The app goes in without an id and comes back from upsert with one, which is why callers read
    // *app.id from the returned value. isMine matters to the model: it decides whether traffic is
    // given.
    TrackedApp addApp(Store store, const std::string& storeID, bool isMine,
                      std::optional<std::string> label = std::nullopt) const {
        return db->upsert(TrackedApp{std::nullopt, store, storeID, "Tide: Sleep Sounds", isMine, label});
    }
    void exec(const std::string& sql) const {
        db->write([&](SQLiteConnection& c) { c.executeScript(sql); });
    }
    // The stamp and the fields text are stored just as given, with no check here. That lets tests
    // put in text that is not JSON, or a stamp that names no day, and see how the reads cope.
    void capture(int64_t appID, const std::string& stamp, const std::string& fields) const {
        db->write([&](SQLiteConnection& c) {
            c.execute(
                "INSERT INTO archived_listing (app_id, captured_at, address, fields) VALUES (?, ?, "
                "'https://apps.example/app', ?)",
                appID, stamp, fields);
        });
    }
    // One row stands for one file already read from a source for this app. archiveProgress counts
    // the rows whose source is "wayback"; rows of other sources sit in the same table.
    void examined(int64_t appID, const std::string& source, const std::string& file) const {
        db->write([&](SQLiteConnection& c) {
            c.execute(
                "INSERT INTO history_file (source, file_id, app_id, read_at) VALUES (?, ?, ?, "
                "'2024-03-01 06:00:00.000')",
                source, file, appID);
        });
    }
    // The state is written in its stored text form, so a test that compares it with the model's
    // state also checks that it survives the trip to text and back.
    void status(int64_t appID, const std::string& source, const HistoryStatus& state) const {
        db->write([&](SQLiteConnection& c) {
            c.execute(
                "INSERT INTO history_status (app_id, source, status, checked_at) VALUES (?, ?, ?, "
                "'2024-03-01 06:00:00.000')",
                appID, source, state.storedText());
        });
    }
    // One row holds one metric of one territory on one day. The reads turn these rows into one
    // total per day with a column for each metric, adding up the territories.
    void searchTraffic(int64_t appID, const std::string& dayText, const std::string& territory,
                       const std::string& metric, int64_t value) const {
        db->write([&](SQLiteConnection& c) {
            c.execute(
                "INSERT INTO search_traffic (app_id, day, territory, metric, value, processing_date) VALUES "
                "(?, ?, ?, ?, ?, '2024-04-02')",
                appID, dayText, territory, metric, value);
        });
    }
    // One row holds one search term of one day. An empty term is allowed and still counts in the
    // daily totals, but it does not appear in the list of terms.
    void playTraffic(int64_t appID, const std::string& dayText, const std::string& term, int64_t visitors,
                     int64_t acquisitions) const {
        db->write([&](SQLiteConnection& c) {
            c.execute(
                "INSERT INTO play_listing_traffic (app_id, day, traffic_source, search_term, visitors, "
                "acquisitions) VALUES (?, ?, 'Google Play search', ?, ?, ?)",
                appID, dayText, term, visitors, acquisitions);
        });
    }
};

// The name is pasted into the JSON without escaping, so it must not hold a quote or a backslash.
std::string names(const std::string& name) {
    return R"({"fields":{"name":")" + name + R"("}})";
}

TEST_F(StoreHistoryData, TimelineFollowsNameSubtitleAndShortDescription) {
    const int64_t app = *addApp(Store::appStore, "123", true).id;
    capture(app, "20230105120000", R"({"fields":{"name":"A","subtitle":"S","keywords":"k1"}})");
    capture(app, "20230601120000", R"({"fields":{"name":"A","keywords":"k2"}})");  // subtitle missing
    capture(app, "20240301093000", R"({"fields":{"name":"B","subtitle":"S","shortDescription":"D"}})");
    capture(app, "20240401093000", R"({"fields":{"name":"B","subtitle":"T"}})");

    // The first capture is the starting point and yields no change. A field missing from a later
    // capture is no change either, and its last known value is kept: the subtitle "S" is absent in
    // June, returns unchanged in March, and is still the old value when "T" comes in April. A
    // field seen for the first time after the start has no old value. Keywords go from k1 to k2
    // without an entry, as the timeline does not follow them.
    const std::vector<ArchivedChange> expected = {
        {"20240301093000", ListingField::name, "A", "B"},
        {"20240301093000", ListingField::shortDescription, std::nullopt, "D"},
        {"20240401093000", ListingField::subtitle, "S", "T"},
    };
    EXPECT_EQ(HistoryStore::listingTimeline(*db, app), expected);
}

TEST_F(StoreHistoryData, TimelinePassesOverUnreadableCaptures) {
    const int64_t app = *addApp(Store::appStore, "123", true).id;
    const int64_t other = *addApp(Store::appStore, "456", false).id;
    capture(app, "20230101000000", "not json");
    capture(app, "20230201000000", names("A"));
    capture(app, "20230301000000", R"({"fields":{"title":"B"}})");  // no such field: does not decode
    // Valid JSON, but the name is not inside "fields", so this capture is passed over like the
    // other unreadable ones. It does not reset the last known name: "D" is later compared with
    // "A".
    capture(app, "20230401000000", R"({"name":"C"})");
    capture(app, "20230501000000", names("D"));
    capture(other, "20230601000000", names("E"));

    // The first capture did not read, so the second one is no starting point: its name is new.
    const std::vector<ArchivedChange> expected = {
        {"20230201000000", ListingField::name, std::nullopt, "A"},
        {"20230501000000", ListingField::name, "A", "D"},
    };
    EXPECT_EQ(HistoryStore::listingTimeline(*db, app), expected);
    // This app's only capture reads, so it is a starting point with nothing to compare. An id that
    // belongs to no app gives an empty list as well, not an error.
    EXPECT_TRUE(HistoryStore::listingTimeline(*db, other).empty());
    EXPECT_TRUE(HistoryStore::listingTimeline(*db, other + 1).empty());
}

TEST_F(StoreHistoryData, ProgressCountsArchiveCapturesAndReadsTheTotal) {
    const int64_t app = *addApp(Store::appStore, "123", true).id;
    const int64_t other = *addApp(Store::appStore, "456", false).id;
    // With nothing stored, the count is 0 but the total is unknown, which is kept apart from a
    // total of 0.
    EXPECT_EQ(HistoryStore::archiveProgress(*db, app), (ArchiveProgress{0, std::nullopt}));

    examined(app, "wayback", std::to_string(app) + ":20230101000000");
    examined(app, "wayback", std::to_string(app) + ":20230201000000");
    examined(app, "apple-search", "report-1");
    examined(other, "wayback", std::to_string(other) + ":20230101000000");
    // The total lives in a setting whose key ends with the app's id, so each app has its own. The
    // result is 2 of 12: the apple-search file and the other app's capture are left out of the
    // count, and the other app still has no total.
    SettingStore::setSetting(*db, "history.archive.total." + std::to_string(app), "12");
    EXPECT_EQ(HistoryStore::archiveProgress(*db, app), (ArchiveProgress{2, 12}));
    EXPECT_EQ(HistoryStore::archiveProgress(*db, other), (ArchiveProgress{1, std::nullopt}));
}

TEST_F(StoreHistoryData, ProgressTotalMustBeAWholeNumber) {
    const int64_t app = *addApp(Store::appStore, "123", true).id;
    // The whole text must be an optional single sign followed by digits. Spaces, group separators
    // and fractions are refused, not trimmed or cut. A number beyond int64_t gives no total
    // instead of the nearest limit: 9223372036854775808 is one too many. Negative totals are read
    // as they stand, and left() is what keeps the floor at zero.
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"40", 40},
        {"+7", 7},
        {"-3", -3},
        {"0012", 12},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {"1.5", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"1,200", std::nullopt},
        {"twelve", std::nullopt},
    };
    for (const auto& [text, total] : cases) {
        SettingStore::setSetting(*db, "history.archive.total." + std::to_string(app), text);
        EXPECT_EQ(HistoryStore::archiveProgress(*db, app).total, total) << "'" << text << "'";
    }
}

TEST_F(StoreHistoryData, CapturesCountedWithFirstAndLastDay) {
    const int64_t app = *addApp(Store::appStore, "123", true).id;
    EXPECT_EQ(HistoryStore::archivedCaptures(*db, app),
              (HistoryStore::ArchivedCaptures{0, std::nullopt, std::nullopt}));

    capture(app, "20240301093000", names("B"));
    capture(app, "20230105120000", names("A"));
    capture(app, "20230601120000", names("A"));
    // The newest capture was inserted first, so the first and last day come from the order of the
    // stamps and not from the order of insertion.
    EXPECT_EQ(HistoryStore::archivedCaptures(*db, app),
              (HistoryStore::ArchivedCaptures{3, day("2023-01-05"), day("2024-03-01")}));

    capture(app, "1999xx", names("C"));  // sorts first and gives no day
    // The first day belongs to the smallest stamp, even if that stamp gives no day. It becomes
    // empty and does not fall back to 2023-01-05, while the capture still counts as the fourth.
    EXPECT_EQ(HistoryStore::archivedCaptures(*db, app),
              (HistoryStore::ArchivedCaptures{4, std::nullopt, day("2024-03-01")}));
}

// --- The model --------------------------------------------------------------------------------------

TEST_F(StoreHistoryData, AppWithoutIdGivesTheEmptyModel) {
    const TrackedApp draft{std::nullopt, Store::appStore, "123", "Tide", true, std::nullopt};
    addApp(Store::appStore, "123", true);  // the same app saved does not lend its data
    const StoreHistoryModel model = StoreHistory::model(*db, draft);
    // The draft is marked as mine, yet its traffic is nullopt and not a StoreTraffic with empty
    // lists. That differs from a saved app of one's own, which has traffic even when no rows
    // exist.
    EXPECT_EQ(model, (StoreHistoryModel{draft, std::nullopt, ArchiveSummary{}}));
    EXPECT_EQ(model.archive.left(), 0);
}

TEST_F(StoreHistoryData, OwnAppStoreAppShowsSearchTrafficByDayAndMonth) {
    const TrackedApp app = addApp(Store::appStore, "123", true);
    const int64_t id = *app.id;
    searchTraffic(id, "2024-01-30", "US", "impressions", 10);
    searchTraffic(id, "2024-01-30", "FR", "impressions", 5);
    searchTraffic(id, "2024-01-31", "US", "page_views", 4);
    searchTraffic(id, "2024-03-02", "US", "first_downloads", 2);
    // Each kind of traffic has its own source name for its state. An App Store app takes
    // "apple-search", so the "play-listing" state in the next line must not show up in the model.
    status(id, "apple-search", HistoryStatus::ready("2024-03-02"));
    status(id, "play-listing", HistoryStatus::notConnected());

    const StoreHistoryModel model = StoreHistory::model(*db, app);
    EXPECT_EQ(model.app, app);
    ASSERT_TRUE(model.traffic);
    // get() gives a null pointer when the traffic is of the other store's kind, so the check below
    // has to come before the first use.
    const auto* traffic = model.traffic->get<StoreTraffic::AppStore>();
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->state, HistoryStatus::ready("2024-03-02"));
    // The two territories of 30 January add up to 10 + 5 = 15 impressions. A metric without a row
    // on a day counts as 0. In the months below, the impressions of the 30th and the page views of
    // the 31st meet in one January row.
    const std::vector<SearchTrafficTotal> days = {
        {day("2024-01-30"), 15, 0, 0}, {day("2024-01-31"), 0, 4, 0}, {day("2024-03-02"), 0, 0, 2}};
    EXPECT_EQ(traffic->days, days);
    EXPECT_EQ(traffic->months,
              (std::vector<SearchTrafficMonth>{{"2024-01", 15, 4, 0}, {"2024-03", 0, 0, 2}}));
    EXPECT_EQ(model, StoreHistory::model(*db, app));  // a reload of the same data is equal
}

TEST_F(StoreHistoryData, OwnAppWithoutTrafficKeepsTheRecordedState) {
    const TrackedApp apple = addApp(Store::mac, "123", true);
    const TrackedApp play = addApp(Store::googlePlay, "com.example.tide", true);
    status(*apple.id, "apple-search", HistoryStatus::preparing());

    // An app of one's own keeps its traffic value even with empty lists, so a state such as
    // "preparing" can still be shown. When no state was recorded, as for the Play app, the state
    // inside is nullopt while the traffic itself is present.
    EXPECT_EQ(StoreHistory::model(*db, apple).traffic,
              StoreTraffic::appStore(HistoryStatus::preparing(), {}, {}));
    EXPECT_EQ(StoreHistory::model(*db, play).traffic, StoreTraffic::googlePlay(std::nullopt, {}, {}, {}));
}

TEST_F(StoreHistoryData, OwnGooglePlayAppShowsListingTrafficAndTerms) {
    const TrackedApp app = addApp(Store::googlePlay, "com.example.tide", true);
    const int64_t id = *app.id;
    playTraffic(id, "2024-01-30", "", 10, 2);
    playTraffic(id, "2024-01-30", "sleep", 6, 1);
    playTraffic(id, "2024-02-01", "rain", 6, 3);
    status(id, "play-listing", HistoryStatus::failed("bucketNotFound"));
    status(id, "apple-search", HistoryStatus::ready());

    const StoreHistoryModel model = StoreHistory::model(*db, app);
    ASSERT_TRUE(model.traffic);
    const auto* traffic = model.traffic->get<StoreTraffic::GooglePlay>();
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->state, HistoryStatus::failed("bucketNotFound"));
    // The row without a term belongs in the daily total: 10 + 6 = 16 visitors and 2 + 1 = 3
    // acquisitions on 30 January.
    EXPECT_EQ(traffic->days,
              (std::vector<PlayListingTotal>{{day("2024-01-30"), 16, 3}, {day("2024-02-01"), 6, 3}}));
    EXPECT_EQ(traffic->months, (std::vector<PlayListingMonth>{{"2024-01", 16, 3}, {"2024-02", 6, 3}}));
    // The row with the empty term is left out here. Both terms have 6 visitors, and "rain" with 3
    // acquisitions is listed before "sleep" with 1.
    EXPECT_EQ(traffic->terms, (std::vector<PlaySearchTerm>{{"rain", 6, 3}, {"sleep", 6, 1}}));
}

TEST_F(StoreHistoryData, CompetitorGetsNoTrafficButTheWholeArchiveSummary) {
    const TrackedApp rival = addApp(Store::appStore, "999", false);
    const int64_t id = *rival.id;
    searchTraffic(id, "2024-01-30", "US", "impressions", 10);  // never shown for a competitor
    capture(id, "20230105120000", names("A"));
    capture(id, "20240301093000", names("B"));
    examined(id, "wayback", std::to_string(id) + ":20230105120000");
    examined(id, "wayback", std::to_string(id) + ":20240301093000");
    SettingStore::setSetting(*db, "history.archive.total." + std::to_string(id), "5");
    // The state of the archive work is stored under "archive", while the captures it examined are
    // stored under "wayback". Both names feed the same ArchiveSummary.
    status(id, "archive", HistoryStatus::reading());

    const StoreHistoryModel model = StoreHistory::model(*db, rival);
    EXPECT_EQ(model.traffic, std::nullopt);
    ArchiveSummary expected;
    expected.state = HistoryStatus::reading();
    expected.captures = 2;
    expected.first = day("2023-01-05");
    expected.last = day("2024-03-01");
    expected.changes = {{"20240301093000", ListingField::name, "A", "B"}};
    expected.examined = 2;
    expected.total = 5;
    EXPECT_EQ(model.archive, expected);
    // Five captures in total less two examined leaves three.
    EXPECT_EQ(model.archive.left(), 3);
}

TEST_F(StoreHistoryData, AppleEntriesShowTheAppStoreEntrysData) {
    // The three entries share one store id. The Mac entry is added first on purpose of order: the
    // data must come from the App Store entry, not from the entry with the earliest row.
    const TrackedApp mac = addApp(Store::mac, "123", true);
    const TrackedApp iPhone = addApp(Store::appStore, "123", true);
    const TrackedApp iPad = addApp(Store::iPad, "123", true);
    const int64_t holder = *iPhone.id;
    searchTraffic(holder, "2024-02-10", "US", "impressions", 30);
    status(holder, "apple-search", HistoryStatus::ready("2024-02-10"));
    status(holder, "archive", HistoryStatus::noCaptures());
    status(*iPad.id, "apple-search", HistoryStatus::failed("offline"));  // the iPad entry's own is not read
    searchTraffic(*iPad.id, "2024-02-11", "US", "impressions", 1);
    capture(holder, "20240101000000", names("A"));
    capture(holder, "20240201000000", names("B"));

    for (const TrackedApp& asked : {iPad, mac}) {
        const StoreHistoryModel model = StoreHistory::model(*db, asked);
        // Only the data is borrowed. The model still names the entry that was asked for, so its
        // store and label stay its own.
        EXPECT_EQ(model.app, asked);
        // The factory takes the months before the days, after the state. The iPad entry's single
        // impression of 11 February is in neither list.
        EXPECT_EQ(model.traffic,
                  StoreTraffic::appStore(HistoryStatus::ready("2024-02-10"), {{"2024-02", 30, 0, 0}},
                                         {{day("2024-02-10"), 30, 0, 0}}))
            << storedValue(asked.store);
        EXPECT_EQ(model.archive.state, HistoryStatus::noCaptures());
        EXPECT_EQ(model.archive.captures, 2);
        EXPECT_EQ(model.archive.changes.size(), 1u);
    }
}

TEST_F(StoreHistoryData, NotMineOnIPadStaysWithoutTrafficEvenWhenTheHolderIsMine) {
    const TrackedApp iPhone = addApp(Store::appStore, "123", true);
    const TrackedApp iPad = addApp(Store::iPad, "123", false);
    searchTraffic(*iPhone.id, "2024-02-10", "US", "impressions", 30);
    // Whether traffic is shown depends on isMine of the entry asked for, not on the entry that
    // holds the data.
    EXPECT_EQ(StoreHistory::model(*db, iPad).traffic, std::nullopt);
}

// --- The export table -------------------------------------------------------------------------------

TrackedApp shown(Store store, std::optional<std::string> label = std::nullopt) {
    // The name holds a colon on purpose: without a label, the expected table names start with
    // "Tide", the part before it. A label, when given, takes the place of the name.
    return TrackedApp{7, store, "123", "Tide: Sleep Sounds", true, std::move(label)};
}

// Flattens a table into text so that one comparison covers name, columns and rows. Each cell is
// followed by a bar, so an empty cell shows up as two bars in a row.
std::string table(const DataTable& t) {
    std::string out = t.name + "\n";
    for (const std::string& c : t.columns)
        out += c + "|";
    for (const auto& row : t.rows) {
        out += "\n";
        for (const std::string& cell : row)
            out += cell + "|";
    }
    return out;
}

TEST(StoreHistoryTable, AppStoreMonths) {
    // The model has both months and a listing change. Months win: the change from "A" to "B" must
    // not appear in the table.
    const StoreHistoryModel model{
        shown(Store::appStore),
        StoreTraffic::appStore(std::nullopt, {{"2024-01", 1234567, 6, -5}, {"2024-03", 7, 0, 2}}, {}),
        ArchiveSummary{std::nullopt, 1, {}, {}, {{"20240101000000", ListingField::name, "A", "B"}}, 0, {}}};
    Strings::scoped.withValue(UILanguage::en, [&] {
        // Numbers are written as bare digits with no group separators, and a negative sum keeps
        // its sign. February is absent from the model and gets no line here either.
        EXPECT_EQ(table(DataTables::storeHistory(model)),
                  "Tide \u00B7 App Store \u00B7 Traffic\n"
                  "Month|Search Impressions|Page Views|First Downloads|\n"
                  "2024-01|1234567|6|-5|\n"
                  "2024-03|7|0|2|");
    });
}

TEST(StoreHistoryTable, GooglePlayMonthsInFrench) {
    const StoreHistoryModel model{shown(Store::googlePlay),
                                  StoreTraffic::googlePlay(std::nullopt, {{"2024-02", 16000, 3}}, {}, {}),
                                  ArchiveSummary{}};
    Strings::scoped.withValue(UILanguage::fr, [&] {
        // The language changes the title and the headings but not the values: 16000 stays without
        // a separator.
        EXPECT_EQ(table(DataTables::storeHistory(model)),
                  "Tide \u00B7 Google Play \u00B7 Trafic\n"
                  "Mois|Visiteurs|Installations|\n"
                  "2024-02|16000|3|");
    });
}

TEST(StoreHistoryTable, ListingChangesWithoutMonths) {
    ArchiveSummary archive;
    archive.changes = {
        {"20230105120000", ListingField::name, std::nullopt, "Tide"},
        {"20240301093000", ListingField::subtitle, "Sleep", "Sleep & rain"},
        {"2024", ListingField::shortDescription, "Old", "New"},  // no day: the stamp as stored
    };
    // Three ways of having no months: no traffic at all, App Store traffic with empty lists, and
    // Play traffic that holds only search terms. Each must fall back to the table of listing
    // changes.
    const std::optional<StoreTraffic> noMonths[] = {
        std::nullopt,
        StoreTraffic::appStore(HistoryStatus::ready(), {}, {}),
        StoreTraffic::googlePlay(std::nullopt, {}, {}, {{"sleep", 3, 1}}),
    };
    for (const auto& traffic : noMonths) {
        const StoreHistoryModel model{shown(Store::iPad, "Tide Pro"), traffic, archive};
        Strings::scoped.withValue(UILanguage::en, [&] {
            // A change without an old value leaves its "Before" cell empty, hence the two bars
            // after "Name". The ampersand in "Sleep & rain" is passed on unescaped.
            EXPECT_EQ(table(DataTables::storeHistory(model)),
                      "Tide Pro \u00B7 App Store \u00B7 iPad \u00B7 Traffic\n"
                      "Day|Field|Before|After|\n"
                      "2023-01-05|Name||Tide|\n"
                      "2024-03-01|Subtitle|Sleep|Sleep & rain|\n"
                      "2024|Short description|Old|New|");
        });
        Strings::scoped.withValue(UILanguage::fr, [&] {
            const DataTable t = DataTables::storeHistory(model);
            EXPECT_EQ(t.columns, (std::vector<std::string>{"Jour", "Champ", "Avant", "Après"}));
            // Field names inside the rows follow the language too, not just the headings.
            EXPECT_EQ(t.rows[2][1], "Description courte");
        });
    }
}

TEST(StoreHistoryTable, EmptyArchiveGivesHeadersOnly) {
    const StoreHistoryModel model{shown(Store::mac, ""), std::nullopt, ArchiveSummary{}};
    Strings::scoped.withValue(UILanguage::en, [&] {
        const DataTable t = DataTables::storeHistory(model);
        EXPECT_EQ(t.name, " \u00B7 Mac App Store \u00B7 Traffic");  // an empty label is still the label
        // The headings of the change table are there even when it has no rows.
        EXPECT_EQ(t.columns.size(), 4u);
        EXPECT_TRUE(t.rows.empty());
    });
}

TEST(StoreHistoryStrings, TableTexts) {
    struct Case {
        // A pointer to the function is kept, not its text, because the text depends on the
        // language in force at the moment of the call.
        std::string (*text)();
        const char* en;
        const char* fr;
    };
    namespace T = Strings::StoreHistory;
    const Case cases[] = {
        {T::title, "Traffic", "Trafic"},
        {T::month, "Month", "Mois"},
        {T::searchImpressions, "Search Impressions", "Vues en recherche"},
        {T::pageViews, "Page Views", "Pages vues"},
        {T::firstDownloads, "First Downloads", "Premiers t\u00e9l\u00e9chargements"},
        {T::visitors, "Visitors", "Visiteurs"},
        {T::acquisitions, "Installs", "Installations"},
        {T::field, "Field", "Champ"},
        {T::before, "Before", "Avant"},
        {T::after, "After", "Apr\u00e8s"},
        {Strings::Export::day, "Day", "Jour"},
    };
    for (const Case& c : cases) {
        // The language holds for the call made inside the lambda, so the text has to be fetched
        // there and not before.
        Strings::scoped.withValue(UILanguage::en, [&] { EXPECT_EQ(c.text(), c.en); });
        Strings::scoped.withValue(UILanguage::fr, [&] { EXPECT_EQ(c.text(), c.fr); });
    }
}

}  // namespace StoreHistoryModelTests
