// The overview's rating chart: twelve weeks of readings, new ratings per week, the change over the
// period and the strongest competitor's line; and the trends that bundle it with the top-10 days.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/RatingStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testvalues::day;

// GoogleTest builds a new fixture for each test, so no readings carry over. The rig must stay
// declared above app, because members are initialised in that order and app is created through it.
class RatingChartTest : public ::testing::Test {
  protected:
    testing::ReadModelRig rig;
    TrackedApp app = rig.app(Store::appStore, "111", "Notes", true);
    // Twelve weeks are 84 days with today included, so the first day is 83 days back. Moving this
    // date shifts every week boundary the tests expect.
    const std::string today = "2025-03-24";  // the chart starts on 2024-12-31

    // The app must already have an ID, since it is dereferenced without a check.
    void keep(const TrackedApp& who, const std::string& on, double rating, std::optional<int64_t> count,
              bool exact = true, const std::string& country = "us") {
        RatingStore::keepRating(*rig.db, *who.id, country, RatingReading{day(on), rating, count, exact});
    }

    std::optional<RatingChart> chart() { return RatingChart::read(*rig.db, app, day(today)); }
};

// For an app without an ID the chart is simply absent, while the trends throw a StorageError. A
// reading 30 days before the chart's first day is not enough for a chart, yet the trends are still
// returned, with an empty rating.
TEST_F(RatingChartTest, NoChartWithoutIDOrRecentReadings) {
    TrackedApp unsaved = app;
    unsaved.id.reset();
    EXPECT_EQ(RatingChart::read(*rig.db, unsaved, day(today)), std::nullopt);
    EXPECT_TRUE(
        testvalues::thrown<StorageError>([&] { OverviewTrends::read(*rig.db, unsaved, day(today)); }));
    EXPECT_EQ(chart(), std::nullopt);
    keep(app, "2024-12-01", 4.5, 10);
    EXPECT_EQ(chart(), std::nullopt);
    OverviewTrends trends = OverviewTrends::read(*rig.db, app, day(today));
    EXPECT_EQ(trends.appID, *app.id);
    EXPECT_EQ(trends.rating, std::nullopt);
}

// The last three weeks start on 4, 11 and 18 March. Week 10 adds 130 - 100 = 30, passing over the
// uncounted reading of 13 March; week 11 would be 125 - 130 = -5.
TEST_F(RatingChartTest, ReadingsBegunInsideTheChart) {
    keep(app, "2025-03-04", 4.46, 100);
    keep(app, "2025-03-12", 4.5, 130);
    keep(app, "2025-03-13", 4.5, std::nullopt);
    keep(app, "2025-03-24", 4.54, 125);
    RatingChart c = *chart();
    EXPECT_EQ(c.first, day("2024-12-31"));
    EXPECT_EQ(c.keptSince, day("2025-03-04"));
    ASSERT_EQ(c.weeks.size(), 12u);
    EXPECT_EQ(c.weeks[0], (RatingChart::Week{day("2024-12-31"), day("2025-01-06"), std::nullopt}));
    // The week of the first reading has no base before it.
    EXPECT_EQ(c.weeks[9], (RatingChart::Week{day("2025-03-04"), day("2025-03-10"), std::nullopt}));
    // The newest counted reading of the week ends it.
    EXPECT_EQ(c.weeks[10].added, 30);
    // A count that went down gives nothing.
    EXPECT_EQ(c.weeks[11].added, std::nullopt);
    // The period's change runs from the first reading to the last, so its count is 125 - 100 = 25
    // although the last week gave no number.
    EXPECT_EQ(c.change, (RatingChange{0.08, 2, 25, day("2025-03-04")}));
    EXPECT_EQ(c.latest()->day, day(today));
}

// The reading of 28 December lies before the chart. It gives week 0 its base, 110 - 100 = 10, and
// leaves keptSince empty. As the base is rough, 4.46 and 4.54 both become 4.5 and the change is 0.
TEST_F(RatingChartTest, LongHistoriesUseABaseBeforeTheChartAndRoughReadingsRoundToOneDecimal) {
    keep(app, "2024-12-28", 4.46, 100, false);
    keep(app, "2025-01-02", 4.46, 110, false);
    keep(app, "2025-03-24", 4.54, 125);
    RatingChart c = *chart();
    EXPECT_EQ(c.keptSince, std::nullopt);
    EXPECT_EQ(c.weeks[0].added, 10);
    ASSERT_TRUE(c.change);
    EXPECT_EQ(c.change->digits, 1);
    EXPECT_EQ(c.change->rating, 0);

    // A second rig keeps this case apart from the readings above: a lone reading has nothing to be
    // compared with, so there is a chart but no change.
    testing::ReadModelRig single;
    TrackedApp one = single.app(Store::appStore, "1", "One", true);
    RatingStore::keepRating(*single.db, *one.id, "us", RatingReading{day(today), 4.5, 10, true});
    EXPECT_EQ(RatingChart::read(*single.db, one, day(today))->change, std::nullopt);
}

// Alpha is created after beta, so creation order would pick the wrong one. Zed has no count to
// compare, and Aaa, with the most ratings and the first name, has them in "fr" while the app's
// reading is in "us".
TEST_F(RatingChartTest, TheCompetitorWithTheMostRatingsIsCompared) {
    keep(app, "2025-03-20", 4.5, 100);
    TrackedApp beta = rig.app(Store::appStore, "2", "beta");
    TrackedApp alpha = rig.app(Store::appStore, "3", "Alpha: notes");
    TrackedApp counted = rig.app(Store::appStore, "4", "Zed");
    TrackedApp elsewhere = rig.app(Store::appStore, "5", "Aaa");
    for (const TrackedApp& rival : {beta, alpha, counted, elsewhere})
        CompetitorStore::recordCompetitor(*rig.db, *rival.id, *app.id, day("2025-01-01"));
    keep(beta, "2025-03-20", 4.0, 500);
    keep(alpha, "2025-03-20", 4.1, 500);
    keep(counted, "2025-03-21", 4.2, std::nullopt);
    keep(elsewhere, "2025-03-20", 4.2, 9000, true, "fr");
    RatingChart c = *chart();
    ASSERT_TRUE(c.competitor);
    EXPECT_EQ(c.competitor->app.id, alpha.id);  // "alpha" sorts before "beta"; equal counts keep the first
    EXPECT_EQ(c.competitor->latest()->count, 500);
}

}  // namespace
}  // namespace quorvel
