/*
 * Exercises the chart rank table end to end against an in-memory database. Each test adds the apps
 * it needs, saves ranks through ChartStore and reads them back as records or as the set of charts
 * read on a day. Raw SQL stands beside that path: counts check the stored texts and nulls without
 * the reading code, and scripts plant rows that the saving code would not write. The order matters
 * in each test, since a rank can be stored only for an app that already has a row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ChartStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/AppStore/ChartRank.h"
#include "support/ChartRankPrinter.h"
#include "support/Values.h"

namespace quorvel {
namespace ChartRankTests {

using testvalues::at;
using testvalues::day;

// GoogleTest builds a new fixture object for each test, so the initialiser of db runs again each
// time and ids or rows from one test are not relied on in another.
class ChartRankTable : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();

    // The record goes in without an id and the one given by the upsert comes back. Ranks must
    // carry this id, because saving a rank for an unknown app throws SQLiteError.
    int64_t addApp(const std::string& storeID) const {
        return *db->upsert(TrackedApp{std::nullopt, Store::appStore, storeID, "App " + storeID, true}).id;
    }

    // The arguments are the parts the tests vary. Genre, genre name, list length and read time
    // stay fixed, so two calls that differ in one argument give records that differ in that field
    // alone. Pass std::nullopt as rank for an app that was not in the list.
    ChartRank rankOf(int64_t appID, const std::string& dayText, const std::string& country, ChartKind chart,
                     std::optional<int64_t> rank = 5) const {
        return ChartRank{
            day(dayText), appID, country, chart, 6014, "Games", rank, 200, at("2024-05-01 06:30:00.250")};
    }

    // Steps once and reads the first column of that row, which suits COUNT(*) queries, as they
    // give exactly one row even when nothing matches. The value is taken out inside the callback,
    // while the statement and its connection are still there.
    int64_t count(const std::string& sql) const {
        return db->read([&](SQLiteConnection& connection) {
            SQLiteStatement statement = connection.query(sql);
            statement.step();
            return statement.row().int64(0);
        });
    }

    // Bypasses ChartStore, so a test can store a chart name or a day that no ChartKind or valid
    // date would produce.
    void sql(const std::string& text) const {
        db->write([&](SQLiteConnection& connection) { connection.executeScript(text); });
    }
};

TEST_F(ChartRankTable, KeepsEveryFieldAndWritesAbsentOnesAsNull) {
    int64_t app = addApp("310633997");
    ChartRank ranked = rankOf(app, "2024-05-01", "fr", ChartKind::topGrossing, 40);
    // Same app, day and country as the first record, but no rank, no genre name and a list length
    // of 0, to tell an absent value from a zero.
    ChartRank unlisted{day("2024-05-01"), app,          "fr", ChartKind::topFree,           6005,
                       std::nullopt,      std::nullopt, 0,    at("2024-05-01 06:31:00.000")};
    ChartStore::saveChartRanks(*db, {ranked, unlisted});

    // The records come back in the opposite order to the one they were saved in, because "free"
    // sorts before "grossing".
    EXPECT_EQ(ChartStore::chartRanks(*db, app, day("2024-05-01"), day("2024-05-01")),
              (std::vector<ChartRank>{unlisted, ranked}));
    // Looks at the columns themselves: absent values must be NULL while listed stays a real 0, and
    // the read time keeps its three decimals even when they are zero.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM chart_rank WHERE chart = 'free' AND rank IS NULL AND genre_name IS NULL "
              "AND listed = 0 AND genre = 6005 AND read_at = '2024-05-01 06:31:00.000'"),
        1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM chart_rank WHERE chart = 'grossing' AND rank = 40 AND genre_name = "
                    "'Games' AND listed = 200 AND day = '2024-05-01' AND country = 'fr'"),
              1);
}

TEST_F(ChartRankTable, ALaterSaveOfTheSameKeyReplacesTheRowWhole) {
    int64_t app = addApp("1");
    ChartStore::saveChartRanks(*db, {rankOf(app, "2024-05-01", "fr", ChartKind::topFree, 9)});
    // The second save has neither rank nor genre name. If absent values were skipped when a row is
    // overwritten, the old rank 9 and "Games" would survive and the comparison below would fail.
    ChartRank later = rankOf(app, "2024-05-01", "fr", ChartKind::topFree, std::nullopt);
    later.genreName = std::nullopt;
    later.listed = 100;
    ChartStore::saveChartRanks(*db, {later});
    EXPECT_EQ(ChartStore::chartRanks(*db, app, day("2024-05-01"), day("2024-05-01")),
              std::vector<ChartRank>{later});

    // Within one list too, the later record wins.
    ChartRank first = rankOf(app, "2024-05-02", "fr", ChartKind::topFree, 3);
    ChartRank second = rankOf(app, "2024-05-02", "fr", ChartKind::topFree, 4);
    ChartStore::saveChartRanks(*db, {first, second});
    EXPECT_EQ(ChartStore::chartRanks(*db, app, day("2024-05-02"), day("2024-05-02")),
              std::vector<ChartRank>{second});
    // Four records were saved under two keys, one for each day, so two rows remain.
    EXPECT_EQ(count("SELECT COUNT(*) FROM chart_rank"), 2);
}

TEST_F(ChartRankTable, SavingIsOneWriteAndAnEmptyListOpensNone) {
    int64_t app = addApp("1");
    // Inside a held write a second one refuses to start.
    db->write([&](SQLiteConnection&) {
        // An empty list has to return before it asks for a write, since asking here would throw
        // the std::logic_error that the next call expects.
        EXPECT_NO_THROW(ChartStore::saveChartRanks(*db, {}));
        // EXPECT_THROW catches the error inside the callback, so the outer write still ends
        // normally.
        EXPECT_THROW(ChartStore::saveChartRanks(*db, {rankOf(app, "2024-05-01", "fr", ChartKind::topFree)}),
                     std::logic_error);
    });

    // An unknown app in the second record stores neither.
    EXPECT_THROW(ChartStore::saveChartRanks(*db, {rankOf(app, "2024-05-01", "fr", ChartKind::topFree),
                                                  rankOf(app + 99, "2024-05-01", "fr", ChartKind::topFree)}),
                 SQLiteError);
    // The first record was valid on its own. Finding no row shows that both records share one
    // transaction, which the failing second one undoes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM chart_rank"), 0);
}

TEST_F(ChartRankTable, ReadsByDayThenCountryThenStoredChartName) {
    int64_t app = addApp("1");
    int64_t other = addApp("2");
    // The rows are saved out of order on purpose: "fr" before "de", paid before free, and the
    // earlier day after the later one.
    std::vector<ChartRank> saved;
    for (const char* country : {"fr", "de"}) {
        for (ChartKind chart : {ChartKind::topPaid, ChartKind::topFree, ChartKind::topGrossing})
            saved.push_back(rankOf(app, "2024-05-02", country, chart));
    }
    saved.push_back(rankOf(app, "2024-05-01", "fr", ChartKind::topPaid));
    // Country "at" would sort ahead of "de" on 2 May, so this row would show up in the expected
    // order if the read did not filter by app.
    saved.push_back(rankOf(other, "2024-05-02", "at", ChartKind::topFree));
    ChartStore::saveChartRanks(*db, saved);

    std::vector<std::string> order;
    for (const ChartRank& rank : ChartStore::chartRanks(*db, app, day("2024-05-01"), day("2024-05-02")))
        order.push_back(rank.day.string() + " " + rank.country + " " + std::string(storedValue(rank.chart)));
    EXPECT_EQ(order,
              (std::vector<std::string>{"2024-05-01 fr paid", "2024-05-02 de free", "2024-05-02 de grossing",
                                        "2024-05-02 de paid", "2024-05-02 fr free", "2024-05-02 fr grossing",
                                        "2024-05-02 fr paid"}));
}

TEST_F(ChartRankTable, BothBoundsAreInclusive) {
    int64_t app = addApp("1");
    ChartStore::saveChartRanks(*db, {rankOf(app, "2024-04-30", "fr", ChartKind::topFree),
                                     rankOf(app, "2024-05-01", "fr", ChartKind::topFree),
                                     rankOf(app, "2024-05-02", "fr", ChartKind::topFree),
                                     rankOf(app, "2024-05-03", "fr", ChartKind::topFree)});
    // Each saved day has exactly one row, so the list of days shows which rows the span took in.
    auto days = [&](const char* from, const char* to) {
        std::vector<std::string> found;
        for (const ChartRank& rank : ChartStore::chartRanks(*db, app, day(from), day(to)))
            found.push_back(rank.day.string());
        return found;
    };
    EXPECT_EQ(days("2024-05-01", "2024-05-02"), (std::vector<std::string>{"2024-05-01", "2024-05-02"}));
    EXPECT_EQ(days("2024-05-02", "2024-05-02"), std::vector<std::string>{"2024-05-02"});
    // A span whose start lies after its end is empty rather than an error.
    EXPECT_TRUE(days("2024-05-03", "2024-05-01").empty());
    EXPECT_TRUE(ChartStore::chartRanks(*db, app + 1, day("2024-04-01"), day("2024-06-01")).empty());
}

TEST_F(ChartRankTable, ChartsReadNamesEachRowOfTheDay) {
    int64_t first = addApp("1");
    int64_t second = addApp("2");
    ChartStore::saveChartRanks(*db, {rankOf(first, "2024-05-01", "fr", ChartKind::topGrossing),
                                     rankOf(first, "2024-05-01", "fr", ChartKind::topFree),
                                     rankOf(second, "2024-05-01", "us", ChartKind::topPaid),
                                     rankOf(second, "2024-05-02", "us", ChartKind::topGrossing)});
    const std::string a = std::to_string(first), b = std::to_string(second);
    // Entries have the form app id, country and stored chart name, joined by "|", and cover all
    // apps of the day. The row of 2 May stays out, though it belongs to an app that is listed.
    EXPECT_EQ(ChartStore::chartsRead(*db, day("2024-05-01")),
              (std::set<std::string>{a + "|fr|grossing", a + "|fr|free", b + "|us|paid"}));
    EXPECT_TRUE(ChartStore::chartsRead(*db, day("2024-05-03")).empty());
}

TEST_F(ChartRankTable, StoredTextsThatDoNotReadFailTheSpanButNotTheReadSet) {
    int64_t app = addApp("1");
    ChartStore::saveChartRanks(*db, {rankOf(app, "2024-05-01", "fr", ChartKind::topFree)});
    // "weekly" matches no ChartKind. The valid "free" row of the same day does not save the span:
    // one unreadable row fails the whole read.
    sql("INSERT INTO chart_rank (day, app_id, country, chart, genre, listed, read_at) VALUES "
        "('2024-05-01', " +
        std::to_string(app) + ", 'fr', 'weekly', 6014, 200, '2024-05-01 06:30:00.000')");
    EXPECT_EQ(testvalues::thrown<StorageError>(
                  [&] { ChartStore::chartRanks(*db, app, day("2024-05-01"), day("2024-05-01")); }),
              StorageError::corrupt("chart_rank"));
    // The set is made from the stored texts without turning them into a ChartKind, so "weekly"
    // appears in it as it stands.
    EXPECT_EQ(ChartStore::chartsRead(*db, day("2024-05-01")),
              (std::set<std::string>{std::to_string(app) + "|fr|free", std::to_string(app) + "|fr|weekly"}));

    // With the "weekly" row gone, the next failure can come only from the day. As text,
    // '2024-02-30' lies between the bounds of the year, so the row is selected and then fails to
    // read as a date.
    sql("DELETE FROM chart_rank WHERE chart = 'weekly'");
    sql("INSERT INTO chart_rank (day, app_id, country, chart, genre, listed, read_at) VALUES "
        "('2024-02-30', " +
        std::to_string(app) + ", 'fr', 'free', 6014, 200, '2024-05-01 06:30:00.000')");
    EXPECT_EQ(testvalues::thrown<StorageError>(
                  [&] { ChartStore::chartRanks(*db, app, day("2024-01-01"), day("2024-12-31")); }),
              StorageError::corrupt("chart_rank"));
}

TEST_F(ChartRankTable, RemovingAnAppRemovesItsRows) {
    int64_t gone = addApp("1");
    int64_t kept = addApp("2");
    // The two rows differ only in their app, so the one left over shows that the removal goes by
    // app id.
    ChartStore::saveChartRanks(*db, {rankOf(gone, "2024-05-01", "fr", ChartKind::topFree),
                                     rankOf(kept, "2024-05-01", "fr", ChartKind::topFree)});
    db->deleteApp(gone);
    EXPECT_EQ(ChartStore::chartsRead(*db, day("2024-05-01")),
              std::set<std::string>{std::to_string(kept) + "|fr|free"});
}

}  // namespace ChartRankTests
}  // namespace quorvel
