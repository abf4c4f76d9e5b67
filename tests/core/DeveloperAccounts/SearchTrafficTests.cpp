// Search traffic: what the analytics rows count, their sums, and table search_traffic with its
// processing-date rule, on a private in-memory database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SearchTrafficStore.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleReport.h"
#include "QuorvelCore/Records/DeveloperAccounts/SearchTraffic.h"
#include "support/Fixtures.h"
#include "support/Values.h"

namespace SearchTrafficTests {

using namespace quorvel;
using quorvel::testvalues::day;
using Metric = SearchTrafficCount::Metric;
using Row = AppleReportFile::Row;

std::string fixture(const std::string& name) {
    return fixtures::handMade("asc-analytics", name);
}

// Makes a row that counts for the engagement report unless an argument spoils it. The keys are
// lowercase column names, and the count stays text so that tests can pass numbers that do not
// parse. Without a "download type" column, the row has no metric in the downloads report.
Row searchRow(const std::string& date, const std::string& event, const std::string& counts,
              const std::string& territory = "US") {
    return {{"date", date},
            {"source type", "App Store search"},
            {"event", event},
            {"territory", territory},
            {"counts", counts}};
}

SearchTrafficCount count(const char* date, const std::string& territory, Metric metric, int64_t value) {
    return {day(date), territory, metric, value};
}

// The stored names are what table search_traffic holds in its metric column, so changing one would
// make rows already saved unreadable.
TEST(SearchTraffic, MetricRawValues) {
    EXPECT_EQ(allSearchTrafficMetrics,
              (std::array{Metric::impressions, Metric::pageViews, Metric::firstDownloads}));
    EXPECT_EQ(storedValue(Metric::impressions), "impressions");
    EXPECT_EQ(storedValue(Metric::pageViews), "page_views");
    EXPECT_EQ(storedValue(Metric::firstDownloads), "first_downloads");
    for (Metric metric : allSearchTrafficMetrics)
        EXPECT_EQ(parseSearchTrafficMetric(storedValue(metric)), metric);
    // Parsing is exact: an empty text, the spelling of the enumerator, another case or a trailing
    // space gives no metric.
    for (const char* other : {"", "pageViews", "Impressions", "first_downloads "})
        EXPECT_EQ(parseSearchTrafficMetric(other), std::nullopt) << other;
    // The two reports have no metric in common. Saving relies on this split, since a report
    // replaces the rows of its own metrics and leaves the others alone.
    EXPECT_EQ(metrics(AppleReport::engagement), (std::vector{Metric::impressions, Metric::pageViews}));
    EXPECT_EQ(metrics(AppleReport::downloads), std::vector{Metric::firstDownloads});
}

// The report decides which column is read: "event" for engagement, "download type" for downloads.
// A row with the other report's column therefore has no metric, even if its value would be known
// there. Values match in any case. These rows have no "source type", so checking the source is not
// part of this step.
TEST(SearchTraffic, MetricOfARow) {
    struct Case {
        Row row;
        AppleReport report;
        std::optional<Metric> expected;
    };
    const std::vector<Case> cases = {
        {{{"event", "Impression"}}, AppleReport::engagement, Metric::impressions},
        {{{"event", "PAGE VIEW"}}, AppleReport::engagement, Metric::pageViews},
        {{{"event", "Tap"}}, AppleReport::engagement, std::nullopt},
        {{{"download type", "First-time download"}}, AppleReport::engagement, std::nullopt},
        {{}, AppleReport::engagement, std::nullopt},
        {{{"download type", "First-Time Download"}}, AppleReport::downloads, Metric::firstDownloads},
        {{{"download type", "Redownload"}}, AppleReport::downloads, std::nullopt},
        {{{"event", "Impression"}}, AppleReport::downloads, std::nullopt},
    };
    // The index is printed on failure because a row has no short label of its own.
    for (size_t index = 0; index < cases.size(); ++index)
        EXPECT_EQ(SearchTraffic::metric(cases[index].row, cases[index].report), cases[index].expected)
            << index;
}

// Source and event are compared without regard to case, so both rows fall under the same day,
// territory and metric, and 3 + 4 gives one count of 7.
TEST(SearchTraffic, CountsOfTheSameDayAddUp) {
    Row shouted = searchRow("2024-05-01", "impression", "4");
    shouted["source type"] = "APP STORE SEARCH";
    shouted["device"] = "iPad";  // columns the system does not read do not keep rows apart
    const std::vector<Row> rows = {searchRow("2024-05-01", "Impression", "3"), shouted};
    EXPECT_EQ(SearchTraffic::counts(rows, AppleReport::engagement),
              std::vector{count("2024-05-01", "US", Metric::impressions, 7)});
}

// The rows to be skipped mostly carry 100, so a single one let through would be plain to see in
// the sum. A bad row is dropped by itself, and the good rows after it still count.
TEST(SearchTraffic, RowsThatDoNotCountAreSkipped) {
    std::vector<Row> rows;
    Row browse = searchRow("2024-05-01", "Impression", "100");
    browse["source type"] = "App Store browse";
    rows.push_back(browse);
    // A missing source is treated like a foreign one: the row is not assumed to come from search.
    Row noSource = searchRow("2024-05-01", "Impression", "100");
    noSource.erase("source type");
    rows.push_back(noSource);
    rows.push_back(searchRow("2024-05-01", "Tap", "100"));
    // A count is an optional single sign followed by ASCII digits and nothing else, so separators,
    // fractions, spaces, hex and other scripts' digits fail. The last text is one more than the
    // largest int64_t and is skipped instead of wrapping or being capped.
    for (const char* counts :
         {"1,234", "1.5", "1 2", "", "+", "-", "+-3", "0x10", "١٢", "9223372036854775808"})
        rows.push_back(searchRow("2024-05-01", "Impression", counts));
    // The date has to be a real calendar day written as YYYY-MM-DD: 30 February does not exist,
    // and "2024-5-1" lacks its zeros.
    for (const char* date : {"2024-02-30", "2024-5-1", "", "01/05/2024"})
        rows.push_back(searchRow(date, "Impression", "100"));
    rows.push_back(Row{});
    // The only rows that count: a sign is allowed, the range's ends too.
    rows.push_back(searchRow("2024-05-01", "Impression", "+5"));
    // A negative count is subtracted: 5 - 2 leaves the 3 expected for the first day.
    rows.push_back(searchRow("2024-05-01", "Impression", "-2"));
    // The largest value gets a day to itself, since adding anything positive to it would overflow.
    rows.push_back(searchRow("2024-05-02", "Impression", "9223372036854775807"));
    EXPECT_EQ(SearchTraffic::counts(rows, AppleReport::engagement),
              (std::vector{count("2024-05-01", "US", Metric::impressions, 3),
                           count("2024-05-02", "US", Metric::impressions, INT64_MAX)}));
}

// The input is out of order on purpose. Territories sort by their bytes, so the empty text comes
// first and capitals stand before small letters; "GB" and "gb" are not merged. A row without a
// territory is kept under the empty text and not dropped.
TEST(SearchTraffic, CountsAreOrderedByDayTerritoryAndMetric) {
    Row noTerritory = searchRow("2024-05-01", "Impression", "6");
    noTerritory.erase("territory");
    const std::vector<Row> rows = {
        searchRow("2024-05-02", "Impression", "1", "US"), searchRow("2024-05-01", "Page view", "2", "US"),
        searchRow("2024-05-01", "Impression", "3", "US"), searchRow("2024-05-01", "Impression", "4", "GB"),
        searchRow("2024-05-01", "Impression", "5", "gb"), noTerritory,
    };
    EXPECT_EQ(SearchTraffic::counts(rows, AppleReport::engagement),
              (std::vector{count("2024-05-01", "", Metric::impressions, 6),
                           count("2024-05-01", "GB", Metric::impressions, 4),
                           count("2024-05-01", "US", Metric::impressions, 3),
                           count("2024-05-01", "US", Metric::pageViews, 2),
                           count("2024-05-01", "gb", Metric::impressions, 5),
                           count("2024-05-02", "US", Metric::impressions, 1)}));
}

TEST(SearchTraffic, CountsOfTheRecordedFiles) {
    // Runs the whole path from a compressed file to rows to sums. Should this fail while the tests
    // on handwritten rows pass, look at the reading of the file first.
    EXPECT_EQ(SearchTraffic::counts(AppleReportFile::rows(fixture("engagement-two-members.tsv.gz")),
                                    AppleReport::engagement),
              (std::vector{count("2024-05-01", "GB", Metric::impressions, 45),
                           count("2024-05-01", "US", Metric::impressions, 150),
                           count("2024-05-01", "US", Metric::pageViews, 14),
                           count("2024-05-02", "US", Metric::impressions, 101),
                           count("2024-05-02", "US", Metric::pageViews, 9)}));
    EXPECT_EQ(
        SearchTraffic::counts(AppleReportFile::rows(fixture("downloads.tsv.gz")), AppleReport::downloads),
        std::vector{count("2024-05-01", "US", Metric::firstDownloads, 13)});
}

namespace {

// Gives each test its own database with one app in it, plus helpers to save a day's engagement
// figures and to read the table back as text.
class SearchTrafficTable : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // This initializer calls addApp, which uses db. Members are initialized in the order of their
    // declaration, so db has to stay above app.
    int64_t app = addApp("1234567890");

    int64_t addApp(const std::string& storeID) {
        // The insert and the reading of its row id share one write call and one connection, so the
        // id is the one just created.
        return db->write([&](SQLiteConnection& c) {
            c.execute("INSERT INTO app (store, store_id, name, is_mine) VALUES ('ios', ?, 'Panda Notes', 1)",
                      storeID);
            return c.lastInsertRowID();
        });
    }

    // Every stored row as "day territory metric value processing_date", in key order.
    std::vector<std::string> stored(int64_t appID) const {
        // Reads by plain SQL instead of through SearchTrafficStore, so the tests also see the
        // processing date, which the totals leave out. Metrics sort by their stored names, which
        // puts first_downloads before impressions.
        return db->read([&](SQLiteConnection& c) {
            std::vector<std::string> rows;
            c.query(
                 "SELECT day, territory, metric, value, processing_date FROM search_traffic WHERE app_id = ? "
                 "ORDER BY day, territory, metric",
                 appID)
                .forEach([&](const SQLiteRow& row) {
                    // The indexes follow the order of the SELECT list and have to change with it.
                    rows.push_back(row.text(0) + " " + row.text(1) + " " + row.text(2) + " " +
                                   std::to_string(row.int64(3)) + " " + row.text(4));
                });
            return rows;
        });
    }

    // Saves both engagement metrics for one fixed day. No covered days are passed, so the day of
    // the counts themselves is the one written.
    void saveEngagement(int64_t impressions, int64_t pageViews, const char* processed) {
        SearchTrafficStore::saveSearchTraffic(*db, app, AppleReport::engagement,
                                              {count("2024-05-01", "US", Metric::impressions, impressions),
                                               count("2024-05-01", "US", Metric::pageViews, pageViews)},
                                              std::nullopt, day(processed));
    }
};

}  // namespace

// A day that is already stored gives way when the new processing date is the same or later, and
// stays as it is when the new date is earlier. With figures of 10 stored on 3 May, a save of 20
// processed on 2 May changes nothing, while one processed on 3 or 4 May stores 20 and its own
// date.
TEST_F(SearchTrafficTable, AnOlderProcessingDateLeavesTheDayUnchanged) {
    struct Case {
        const char* processed;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"2024-05-02", {"2024-05-01 US impressions 10 2024-05-03", "2024-05-01 US page_views 1 2024-05-03"}},
        {"2024-05-03", {"2024-05-01 US impressions 20 2024-05-03", "2024-05-01 US page_views 2 2024-05-03"}},
        {"2024-05-04", {"2024-05-01 US impressions 20 2024-05-04", "2024-05-01 US page_views 2 2024-05-04"}},
    };
    for (const Case& c : cases) {
        // The cases share one database, so the table is emptied first; otherwise the date left by
        // one case would decide the outcome of the next.
        db->write([&](SQLiteConnection& connection) { connection.execute("DELETE FROM search_traffic"); });
        saveEngagement(10, 1, "2024-05-03");
        saveEngagement(20, 2, c.processed);
        EXPECT_EQ(stored(app), c.expected) << c.processed;
    }
}

TEST_F(SearchTrafficTable, ReadingTheSameInstanceAgainGivesTheSameFigures) {
    const std::vector<SearchTrafficCount> counts =
        SearchTraffic::counts(AppleReportFile::rows(fixture("engagement.tsv.gz")), AppleReport::engagement);
    // The days are taken from the raw rows and not from the counts, so a day whose rows all fail
    // to count would still be covered.
    const std::set<Day> covered = AppleReportFile::days(AppleReportFile::rows(fixture("engagement.tsv.gz")));
    SearchTrafficStore::saveSearchTraffic(*db, app, AppleReport::engagement, counts, covered,
                                          day("2024-05-05"));
    const std::vector<std::string> once = stored(app);
    // An equal processing date lets the save go ahead, so this run really does rewrite the rows.
    // Adding to them instead would double the first day's impressions from 195 to 390.
    SearchTrafficStore::saveSearchTraffic(*db, app, AppleReport::engagement, counts, covered,
                                          day("2024-05-05"));
    EXPECT_EQ(stored(app), once);
    // The figures of a total are impressions, page views and first downloads, in that order. The
    // last is 0 because no downloads report was saved.
    EXPECT_EQ(
        SearchTrafficStore::searchTraffic(*db, app),
        (std::vector<SearchTrafficTotal>{{day("2024-05-01"), 195, 14, 0}, {day("2024-05-02"), 101, 9, 0}}));
}

TEST_F(SearchTrafficTable, EachReportOwnsItsMetrics) {
    saveEngagement(10, 1, "2024-05-09");
    // An older downloads instance still writes: the engagement report's date is not its own. The
    // impressions it carries are not its metric and are not written.
    SearchTrafficStore::saveSearchTraffic(*db, app, AppleReport::downloads,
                                          {count("2024-05-01", "US", Metric::firstDownloads, 4),
                                           count("2024-05-01", "US", Metric::impressions, 999)},
                                          std::nullopt, day("2024-05-02"));
    EXPECT_EQ(stored(app), (std::vector<std::string>{"2024-05-01 US first_downloads 4 2024-05-02",
                                                     "2024-05-01 US impressions 10 2024-05-09",
                                                     "2024-05-01 US page_views 1 2024-05-09"}));
    // And a newer engagement instance that holds nothing for the day removes only its own rows.
    SearchTrafficStore::saveSearchTraffic(*db, app, AppleReport::engagement, {},
                                          std::set<Day>{day("2024-05-01")}, day("2024-05-10"));
    // A covered day without counts means that the report now has nothing for it, which is stored
    // by removing rows and not by writing zeros. The downloads row keeps its older date.
    EXPECT_EQ(stored(app), std::vector<std::string>{"2024-05-01 US first_downloads 4 2024-05-02"});
}

TEST_F(SearchTrafficTable, CoveredDaysDecideWhatIsWritten) {
    // Fills three days with the same processing date, so that the dates read at the end show which
    // of them the second save touched.
    SearchTrafficStore::saveSearchTraffic(
        *db, app, AppleReport::engagement,
        {count("2024-05-01", "US", Metric::impressions, 1), count("2024-05-02", "US", Metric::impressions, 2),
         count("2024-05-03", "US", Metric::impressions, 3)},
        std::nullopt, day("2024-05-05"));
    // Covering only the 2nd and the 4th: the 1st and the 3rd stay, the count of the 3rd is dropped,
    // the 4th has nothing to write.
    SearchTrafficStore::saveSearchTraffic(*db, app, AppleReport::engagement,
                                          {count("2024-05-02", "US", Metric::impressions, 20),
                                           count("2024-05-03", "US", Metric::impressions, 30)},
                                          std::set<Day>{day("2024-05-02"), day("2024-05-04")},
                                          day("2024-05-06"));
    // Only 2 May carries the new date. 4 May was covered but had no counts, and it leaves no row
    // behind as a trace.
    EXPECT_EQ(stored(app), (std::vector<std::string>{"2024-05-01 US impressions 1 2024-05-05",
                                                     "2024-05-02 US impressions 20 2024-05-06",
                                                     "2024-05-03 US impressions 3 2024-05-05"}));
}

// A save is all or nothing. The processing date is later than the stored one, so the date rule
// does not hold this save back, and 10 would have become 50 on the first day if its changes had
// been kept. SearchTraffic::counts adds up rows with the same key, but the save itself does not,
// so two counts that differ only in value collide.
TEST_F(SearchTrafficTable, AFailedSaveWritesNothing) {
    saveEngagement(10, 1, "2024-05-03");
    const std::vector<std::string> before = stored(app);
    // The pair breaks the primary key on the second day, after the first day was already replaced.
    EXPECT_ANY_THROW(
        SearchTrafficStore::saveSearchTraffic(*db, app, AppleReport::engagement,
                                              {count("2024-05-01", "US", Metric::impressions, 50),
                                               count("2024-05-02", "US", Metric::impressions, 1),
                                               count("2024-05-02", "US", Metric::impressions, 2)},
                                              std::nullopt, day("2024-05-04")));
    EXPECT_EQ(stored(app), before);
}

// Totals join the territories and both reports by day. On 3 May the impressions are 5 + 7 = 12,
// with 2 page views and 1 first download from a territory that has no engagement rows. On 1 May
// there are only downloads, so the other two figures are 0.
TEST_F(SearchTrafficTable, TotalsPerDayOverTerritories) {
    const int64_t other = addApp("42");
    SearchTrafficStore::saveSearchTraffic(
        *db, app, AppleReport::engagement,
        {count("2024-05-03", "GB", Metric::impressions, 5), count("2024-05-03", "US", Metric::impressions, 7),
         count("2024-05-03", "US", Metric::pageViews, 2)},
        std::nullopt, day("2024-05-05"));
    SearchTrafficStore::saveSearchTraffic(*db, app, AppleReport::downloads,
                                          {count("2024-05-01", "US", Metric::firstDownloads, 3),
                                           count("2024-05-03", "FR", Metric::firstDownloads, 1)},
                                          std::nullopt, day("2024-05-05"));
    // The other app's row falls on a day on which the first app has nothing, so a total for 2 May
    // would show that the apps were mixed.
    SearchTrafficStore::saveSearchTraffic(*db, other, AppleReport::downloads,
                                          {count("2024-05-02", "US", Metric::firstDownloads, 8)},
                                          std::nullopt, day("2024-05-05"));
    // A row whose texts do not read is skipped.
    db->write([&](SQLiteConnection& c) {
        // One row has an unknown metric and the other a thirteenth month. They go in by SQL
        // because the typed counts could not express them. Neither creates a total, not even one
        // of zeros for 4 May.
        c.execute("INSERT INTO search_traffic VALUES (?, '2024-05-04', 'US', 'taps', 9, '2024-05-05')", app);
        c.execute("INSERT INTO search_traffic VALUES (?, '2024-13-01', 'US', 'impressions', 9, '2024-05-05')",
                  app);
    });
    // Days come in ascending order, and days without readable rows are left out and not filled
    // with zeros.
    EXPECT_EQ(SearchTrafficStore::searchTraffic(*db, app),
              (std::vector<SearchTrafficTotal>{{day("2024-05-01"), 0, 0, 3}, {day("2024-05-03"), 12, 2, 1}}));
    // An app with no traffic gives an empty list and not an error.
    EXPECT_EQ(SearchTrafficStore::searchTraffic(*db, addApp("7")), std::vector<SearchTrafficTotal>{});
}

// Traffic belongs to its app. The rows are looked up by the deleted app's id, so any left behind
// would show.
TEST_F(SearchTrafficTable, DeletingTheAppDeletesItsTraffic) {
    saveEngagement(10, 1, "2024-05-03");
    db->deleteApp(app);
    EXPECT_TRUE(stored(app).empty());
}

}  // namespace SearchTrafficTests
