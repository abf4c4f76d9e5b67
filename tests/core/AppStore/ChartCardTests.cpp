/*
 * Checks how CategoryCharts::card turns stored chart ranks into the card shown for one app. The
 * tests save rows dated by their distance from a fixed day, build the card and compare its state,
 * the order of countries, the lines with their weekly change and trace, the genre and the best
 * line. The fixture supplies an in-memory database with one own App Store app, plus helpers that
 * make rows and flatten a card into short texts. The expected trace is worked out apart from the
 * code under test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ChartCard.h"
#include "QuorvelCore/Database/ChartStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Records/AppStore/ChartRank.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using State = CategoryChartsCard::State;
using testvalues::at;
using testvalues::day;

// Fixed, so that the edges of the window can be worked out by hand: 27 days earlier is 2024-06-03.
const Day today = day("2024-06-30");

Day daysAgo(int64_t days) {
    return today.adding(-days);
}

class ChartCard : public ::testing::Test {
  protected:
    // GoogleTest makes a new fixture for each test, so no rows carry over from one test to the
    // next.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // Members are initialized in the order they are declared, so db must stay above app. The app
    // goes in without an id and comes back with the one that row() dereferences.
    TrackedApp app = db->upsert(TrackedApp{std::nullopt, Store::appStore, "310633997", "Notes", true});

    // One stored rank of the app `ago` days before today.
    ChartRank row(int64_t ago, const std::string& country, ChartKind chart, std::optional<int64_t> rank,
                  int64_t listed = 200, int64_t genre = 6014,
                  std::optional<std::string> genreName = "Games") const {
        // The read time is the same whatever the age of the row, so expected values must be worked
        // out from the day.
        return ChartRank{daysAgo(ago), *app.id, country,
                         chart,        genre,   genreName,
                         rank,         listed,  at("2024-06-30 05:00:00.000")};
    }

    // For tests that expect a card. An ASSERT macro cannot be used in a function that returns a
    // value, so a missing card is recorded as a failure and an empty one returned, which keeps the
    // caller from reading an empty optional.
    CategoryChartsCard card() const {
        std::optional<CategoryChartsCard> made = CategoryCharts::card(*db, app, today);
        EXPECT_TRUE(made);
        return made.value_or(CategoryChartsCard{});
    }

    // "country chart rank" of each country's main and grossing line, in card order.
    std::vector<std::string> lines(const CategoryChartsCard& card) const {
        // An absent line is skipped and an unranked one prints "-", so "us|free -" differs from
        // having no free line at all.
        std::vector<std::string> found;
        for (const CountryCharts& country : card.countries) {
            for (const std::optional<ChartLine>* line : {&country.main, &country.grossing}) {
                if (*line) {
                    found.push_back((*line)->id() + " " +
                                    ((*line)->rank ? std::to_string(*(*line)->rank) : "-"));
                }
            }
        }
        return found;
    }
};

// The trace of a line on `last`: 28 days without status but the given ones.
std::vector<SeriesPoint> trace(Day last, const std::vector<std::pair<Day, ObservationStatus>>& statuses) {
    std::vector<SeriesPoint> points;
    // Both ends are included: 27 days back through the last day makes 28 points, oldest first.
    for (Day day : last.adding(-27).through(last)) {
        SeriesPoint point{day, std::nullopt};
        for (const auto& [at, status] : statuses) {
            // A status dated outside the 28 days matches no point and is dropped silently. If a
            // day is given twice, the later entry wins.
            if (at == day)
                point.status = status;
        }
        points.push_back(point);
    }
    return points;
}

TEST_F(ChartCard, NoCardForACompetitorsAppOrAnUnsavedOne) {
    TrackedApp competitor = app;
    competitor.isMine = false;
    TrackedApp unsaved = app;
    unsaved.id = std::nullopt;
    // With a row stored for the app's id, a missing card comes from the app itself and not from a
    // lack of ranks.
    ChartStore::saveChartRanks(*db, {row(0, "fr", ChartKind::topFree, 5)});
    EXPECT_EQ(CategoryCharts::card(*db, competitor, today), std::nullopt);
    EXPECT_EQ(CategoryCharts::card(*db, unsaved, today), std::nullopt);
}

TEST_F(ChartCard, StoresWithoutChartsGetTheirNoteWithoutADatabaseRead) {
    for (Store store : {Store::mac, Store::googlePlay}) {
        TrackedApp other = app;
        other.store = store;
        // A read inside a held write on the same thread would throw.
        db->write([&](SQLiteConnection&) {
            std::optional<CategoryChartsCard> made = CategoryCharts::card(*db, other, today);
            ASSERT_TRUE(made);
            // The state named googlePlay serves the Mac store too; the store field at the end
            // tells the two apart. The ASSERT above leaves just the lambda, which is enough to
            // protect this dereference.
            EXPECT_EQ(*made,
                      (CategoryChartsCard{
                          *app.id, State::googlePlay, std::nullopt, std::nullopt, {}, std::nullopt, store}));
        });
    }
}

TEST_F(ChartCard, WaitsWhileNoRowIsAtMostTwentySevenDaysOld) {
    const CategoryChartsCard waiting{*app.id, State::waiting, std::nullopt,   std::nullopt,
                                     {},      std::nullopt,   Store::appStore};
    EXPECT_EQ(card(), waiting);
    // 28 days is just too old and 27 is the oldest age that counts, so the window holds 28 days
    // with today among them.
    ChartStore::saveChartRanks(
        *db, {row(30, "fr", ChartKind::topFree, 5), row(28, "fr", ChartKind::topGrossing, 9)});
    EXPECT_EQ(card(), waiting);
    // An iPad app's card also names the App Store.
    app.store = Store::iPad;
    // The app is now an iPad app in memory, yet the expected card still has Store::appStore.
    EXPECT_EQ(card(), waiting);
    // One row at the edge of the window is enough to turn the card from waiting to read.
    ChartStore::saveChartRanks(*db, {row(27, "fr", ChartKind::topFree, 5)});
    EXPECT_EQ(card().state, State::read);
    EXPECT_EQ(card().store, Store::appStore);
}

TEST_F(ChartCard, AFreeAppReadInFranceToday) {
    ChartStore::saveChartRanks(
        *db, {row(0, "fr", ChartKind::topFree, 5), row(0, "fr", ChartKind::topGrossing, 40)});
    // The change is absent because no row exists seven days earlier. The trace has a status for
    // today and none for the 27 days before.
    const ChartLine free{"fr",
                         ChartKind::topFree,
                         6014,
                         "Games",
                         5,
                         200,
                         today,
                         std::nullopt,
                         trace(today, {{today, ObservationStatus::measured(5)}})};
    const ChartLine grossing{"fr",
                             ChartKind::topGrossing,
                             6014,
                             "Games",
                             40,
                             200,
                             today,
                             std::nullopt,
                             trace(today, {{today, ObservationStatus::measured(40)}})};
    // The free line appears twice: as the country's main line and as the best line of the whole
    // card.
    EXPECT_EQ(card(), (CategoryChartsCard{*app.id,
                                          State::read,
                                          6014,
                                          "Games",
                                          {CountryCharts{"fr", free, grossing}},
                                          free,
                                          Store::appStore}));
    EXPECT_EQ(free.id(), "fr|free");
    EXPECT_EQ(grossing.id(), "fr|grossing");
    EXPECT_EQ(free.trace.size(), 28u);
    EXPECT_EQ(free.trace.front().day, day("2024-06-03"));
}

TEST_F(ChartCard, ChangeOverSevenDays) {
    struct Case {
        std::optional<int64_t> weekBefore;  // absent: no row that day
        // Tells a missing row from a stored row without a rank, as weekBefore is absent in both
        // cases.
        bool rowWeekBefore;
        std::optional<int64_t> now;
        // The old rank minus the new one, so a climb is positive: from 12 to 5 gives 7, and from 3
        // to 8 gives -5. It is absent when either rank is.
        std::optional<int64_t> change;
    };
    const Case cases[] = {
        {12, true, 5, 7},
        {3, true, 8, -5},
        {std::nullopt, false, 5, std::nullopt},
        {std::nullopt, true, 5, std::nullopt},
        {12, true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The cases share one database, so the rows of the case before must go first.
        db->write([](SQLiteConnection& connection) { connection.execute("DELETE FROM chart_rank"); });
        // The latest row is 2 days old, so its week starts 9 days ago. The change is measured from
        // the line's last day and not from today.
        std::vector<ChartRank> rows = {row(2, "fr", ChartKind::topFree, c.now)};
        if (c.rowWeekBefore)
            rows.push_back(row(9, "fr", ChartKind::topFree, c.weekBefore));
        // A row six days before is no week.
        rows.push_back(row(8, "fr", ChartKind::topFree, 50));
        ChartStore::saveChartRanks(*db, rows);
        CategoryChartsCard made = card();
        ASSERT_EQ(made.countries.size(), 1u);
        // In the failure message -1 stands for no rank.
        EXPECT_EQ(made.countries[0].main->change, c.change)
            << (c.weekBefore ? *c.weekBefore : -1) << " -> " << (c.now ? *c.now : -1);
    }
}

TEST_F(ChartCard, AnOlderLineTracesBackBeyondTheWindow) {
    // The latest row is 10 days old, so the trace runs from 37 to 10 days ago and needs rows older
    // than the 27 days that decide whether a line is shown.
    std::vector<ChartRank> rows = {row(10, "de", ChartKind::topFree, 4)};
    // The rank equals the age in days, so a value that lands on the wrong day is noticed.
    for (int64_t ago = 28; ago <= 35; ++ago)
        rows.push_back(row(ago, "de", ChartKind::topFree, ago));
    // Read no further back than 35 days: these two never show.
    rows.push_back(row(36, "de", ChartKind::topFree, 36));
    rows.push_back(row(37, "de", ChartKind::topFree, 37));
    // Absent rank and an empty chart: not ranked with cap 0.
    rows.push_back(row(20, "de", ChartKind::topFree, std::nullopt, 0));
    ChartStore::saveChartRanks(*db, rows);

    // The rows 36 and 37 days old are left out on purpose: their days lie within the trace but are
    // expected to have no status.
    std::vector<std::pair<Day, ObservationStatus>> statuses = {
        {daysAgo(10), ObservationStatus::measured(4)}, {daysAgo(20), ObservationStatus::notRanked(0)}};
    for (int64_t ago = 28; ago <= 35; ++ago)
        statuses.emplace_back(daysAgo(ago), ObservationStatus::measured(ago));
    CategoryChartsCard made = card();
    ASSERT_EQ(made.countries.size(), 1u);
    const ChartLine& line = *made.countries[0].main;
    EXPECT_EQ(line.day, daysAgo(10));
    EXPECT_EQ(line.rank, 4);
    EXPECT_EQ(line.trace, trace(daysAgo(10), statuses));
    EXPECT_EQ(line.trace.front().day, daysAgo(37));
    // The first three points are 37, 36 and 35 days old. The first two are empty although rows are
    // stored for them, and the third is the oldest one read.
    EXPECT_EQ(line.trace[0].status, std::nullopt);
    EXPECT_EQ(line.trace[1].status, std::nullopt);
    EXPECT_EQ(line.trace[2].status, ObservationStatus::measured(35));
    // No row a week before the latest one.
    EXPECT_EQ(line.change, std::nullopt);
}

TEST_F(ChartCard, TheMainLineIsTheFreeOrPaidLineReadLast) {
    // The price changed: free until yesterday, paid today.
    ChartStore::saveChartRanks(*db,
                               {row(1, "fr", ChartKind::topFree, 8), row(0, "fr", ChartKind::topPaid, 2),
                                row(3, "us", ChartKind::topFree, 30), row(3, "us", ChartKind::topPaid, 20)});
    CategoryChartsCard made = card();
    ASSERT_EQ(made.countries.size(), 2u);
    // The paid line was read today and the free one yesterday, so the later reading wins, whatever
    // the ranks.
    EXPECT_EQ(made.countries[0].main->id(), "fr|paid");
    // Both read on the same day: the free line.
    EXPECT_EQ(made.countries[1].main->id(), "us|free");
    // The main lines compared are rank 2 in fr and rank 30 in us. The us paid rank of 20 is not a
    // main line and takes no part.
    EXPECT_EQ(made.best->id(), "fr|paid");
}

TEST_F(ChartCard, CountriesByMainRankThenGrossingRankThenCountryOrder) {
    ChartStore::saveChartRanks(*db, {
                                        row(0, "de", ChartKind::topFree, 3),
                                        row(0, "fr", ChartKind::topFree, 3),
                                        row(0, "at", ChartKind::topGrossing, 1),
                                        row(0, "us", ChartKind::topFree, std::nullopt),
                                        row(0, "us", ChartKind::topGrossing, 2),
                                        row(0, "zz", ChartKind::topFree, 3),
                                        row(0, "zz", ChartKind::topGrossing, 50),
                                        row(0, "jp", ChartKind::topFree, 1),
                                        row(0, "aa", ChartKind::topFree, std::nullopt),
                                    });
    CategoryChartsCard made = card();
    // jp leads with rank 1. zz, fr and de tie at 3: zz comes first as it has a grossing rank, then
    // fr before de by country order. The countries without a main rank follow, by grossing rank:
    // at with 1, us with 2, and aa with none.
    EXPECT_EQ(lines(made),
              (std::vector<std::string>{"jp|free 1", "zz|free 3", "zz|grossing 50", "fr|free 3", "de|free 3",
                                        "at|grossing 1", "us|free -", "us|grossing 2", "aa|free -"}));
    // The main rank of 1 in jp is chosen over the equal grossing rank in at.
    EXPECT_EQ(made.best->id(), "jp|free");
}

TEST_F(ChartCard, BestFallsBackToTheBestGrossingRank) {
    // No country has a ranked main line: de has a free line, but without a rank. So the grossing
    // ranks 40, 12 and 12 decide.
    ChartStore::saveChartRanks(
        *db, {row(0, "de", ChartKind::topGrossing, 40), row(0, "us", ChartKind::topGrossing, 12),
              row(0, "fr", ChartKind::topGrossing, 12), row(0, "de", ChartKind::topFree, std::nullopt)});
    CategoryChartsCard made = card();
    ASSERT_TRUE(made.best);
    // us and fr tie at 12: us comes first in the card's order.
    EXPECT_EQ(made.best->id(), "us|grossing");
    EXPECT_EQ(made.best->rank, 12);
}

TEST_F(ChartCard, OnlyUnrankedLinesGiveNoBest) {
    ChartStore::saveChartRanks(*db, {row(0, "de", ChartKind::topGrossing, std::nullopt, 100),
                                     row(0, "fr", ChartKind::topFree, std::nullopt, 100)});
    CategoryChartsCard made = card();
    // Rows without a rank are still readings, so the card is not waiting and both countries are
    // listed; there is just no rank to call best.
    EXPECT_EQ(made.state, State::read);
    EXPECT_EQ(made.countries.size(), 2u);
    EXPECT_EQ(made.best, std::nullopt);
}

TEST_F(ChartCard, TheGenreComesFromTheMostRecentLine) {
    // The newest line is the us grossing one, 2 days old, though fr and de have main lines.
    ChartStore::saveChartRanks(*db, {row(5, "fr", ChartKind::topFree, 5, 200, 6014, "Games"),
                                     row(2, "us", ChartKind::topGrossing, 9, 200, 6016, std::nullopt),
                                     row(3, "de", ChartKind::topFree, 1, 200, 6017, "Education")});
    CategoryChartsCard made = card();
    EXPECT_EQ(made.genre, 6016);
    // Genre and name come from the same line, so a missing name stays missing and is not filled in
    // from an older line.
    EXPECT_EQ(made.genreName, std::nullopt);
    // The best line is chosen by rank and not by age, so it may belong to another genre than the
    // card.
    EXPECT_EQ(made.best->id(), "de|free");
}

TEST_F(ChartCard, AStoredRowThatDoesNotReadFailsTheCard) {
    ChartStore::saveChartRanks(*db, {row(0, "fr", ChartKind::topFree, 5)});
    // The bad value is written with plain SQL because saveChartRanks takes a ChartKind, which has
    // no such chart.
    db->write(
        [&](SQLiteConnection& connection) { connection.execute("UPDATE chart_rank SET chart = 'weekly'"); });
    // A row that cannot be read fails the whole card with an error naming the table, instead of
    // being left out quietly.
    EXPECT_EQ(testvalues::thrown<StorageError>([&] { CategoryCharts::card(*db, app, today); }),
              StorageError::corrupt("chart_rank"));
}

}  // namespace
}  // namespace quorvel
