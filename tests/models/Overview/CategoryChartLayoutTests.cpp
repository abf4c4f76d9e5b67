// The category chart's scale, rank line and hatched days.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Overview/CategoryChartLayout.h"

using namespace quorvel;
using Point = CategoryChartLayout::Point;

namespace {

// Makes a US Top Free chart with one trace entry per status on consecutive days. An empty status
// is a day without a reading, and the number of entries sets how wide a day is in the layout.
ChartLine line(const std::vector<std::optional<ObservationStatus>>& statuses) {
    ChartLine chart;
    chart.country = "us";
    chart.chart = ChartKind::topFree;
    chart.listed = 100;
    Day day{2025, 3, 1};
    for (const auto& status : statuses) {
        chart.trace.push_back({day, status});
        day = day.adding(1);
    }
    // Walks back from the last day, so the chart's rank is the latest measured one; it stays unset
    // when no day has a measured rank.
    for (auto point = chart.trace.rbegin(); point != chart.trace.rend(); ++point)
        if (point->status && point->status->get<ObservationStatus::Measured>()) {
            chart.rank = point->status->get<ObservationStatus::Measured>()->rank;
            break;
        }
    return chart;
}

ObservationStatus at(int64_t rank) {
    return ObservationStatus::measured(rank);
}

}  // namespace

TEST(CategoryChartLayout, OneRank) {
    const CategoryChartLayout layout = CategoryChartLayout::of(line({at(1)}), "Productivity");
    EXPECT_EQ(layout.best, 1);
    // A single rank still gets a scale with some height: rank 1 runs from 1 to 6, which also keeps
    // worst - best from being zero when y is computed.
    EXPECT_EQ(layout.worst, 6);
    // A point sits in the middle of its day, so one day spanning 0 to 1 gives x = 0.5. y is 0 at
    // the best rank and grows downwards.
    EXPECT_EQ(layout.line, (std::vector<std::vector<Point>>{{{0.5, 0.0}}}));
    EXPECT_TRUE(layout.gaps.empty());
    EXPECT_EQ(layout.rank, 1);
    EXPECT_EQ(layout.title, "Productivity, Top Free");
    EXPECT_EQ(layout.scope, "United States, 28 days");
    EXPECT_EQ(layout.summary, "Productivity, Top Free: from 1 to 1 in 28 days.");
}

TEST(CategoryChartLayout, TheScalePadsTheRanks) {
    struct Case {
        std::vector<std::optional<ObservationStatus>> trace;
        int64_t best;
        int64_t worst;
    };
    // Ranks 12 and 15 get two places on either side, 10 to 17. The wider span of 3 to 40 gets six
    // below, 46, while the top stops at 1 because no rank is better. A trace without ranks falls
    // back to 1 to 12.
    const std::vector<Case> cases = {
        {{at(3), at(40)}, 1, 46},
        {{at(12), at(15)}, 10, 17},
        {{at(50), at(51)}, 48, 53},
        {{}, 1, 12},
        {{ObservationStatus::notRanked(100)}, 1, 12},
    };
    for (const Case& c : cases) {
        const CategoryChartLayout layout = CategoryChartLayout::of(line(c.trace), "Games");
        EXPECT_EQ(layout.best, c.best) << c.trace.size();
        EXPECT_EQ(layout.worst, c.worst) << c.trace.size();
    }
}

TEST(CategoryChartLayout, MeasuredRunsAreSegmentsAndOnlyLaterMissingDaysAreHatched) {
    // Builds 28 days: five empty ones, one not ranked, ranks 7 to 20, one failure, then ranks 22
    // to 28. From the seventh day on, each rank equals its day number.
    std::vector<std::optional<ObservationStatus>> trace(5, std::nullopt);
    trace.push_back(ObservationStatus::notRanked(100));
    for (int64_t day = 7; day <= 20; ++day)
        trace.push_back(at(day));
    trace.push_back(ObservationStatus::failed(FailureReason::transient));
    for (int64_t day = 22; day <= 28; ++day)
        trace.push_back(at(day));
    const CategoryChartLayout layout = CategoryChartLayout::of(line(trace), "Games");
    // The failed day cuts the line in two, 14 points before it and 7 after, instead of being
    // bridged.
    ASSERT_EQ(layout.line.size(), 2u);
    EXPECT_EQ(layout.line[0].size(), 14u);
    EXPECT_EQ(layout.line[1].size(), 7u);
    // Just the failed day, index 20, is hatched. The empty days at the start come before any
    // reading, and the not ranked day is itself a reading.
    EXPECT_EQ(layout.gaps, (std::vector<std::array<double, 2>>{{20.0 / 28, 21.0 / 28}}));
    // Rank 7 is on the day with index 6, so its x lies halfway between 6/28 and 7/28.
    EXPECT_EQ(layout.line[0][0].x, (6.0 / 28 + 7.0 / 28) / 2);
    EXPECT_EQ(layout.line[0][0].y, static_cast<double>(7 - layout.best) / (layout.worst - layout.best));
    EXPECT_EQ(layout.summary, "Games, Top Free: from 7 to 28 in 28 days.");
}

TEST(CategoryChartLayout, SkippedAndMissingDaysAfterTheFirstReadingAreHatched) {
    const CategoryChartLayout layout =
        CategoryChartLayout::of(line({ObservationStatus::suspect("canary"), std::nullopt, at(4),
                                      ObservationStatus::skipped(SkipReason::noRunThatDay),
                                      ObservationStatus::corrected("x", 3), at(5)}),
                                "Games");
    // Of six days, index 1 (missing) and index 3 (skipped) are hatched. The suspect day at index 0
    // is not hatched, yet it counts as the first reading, since the missing day right after it is.
    // The corrected day is not hatched either.
    EXPECT_EQ(layout.gaps, (std::vector<std::array<double, 2>>{{1.0 / 6, 2.0 / 6}, {3.0 / 6, 4.0 / 6}}));
    EXPECT_EQ(layout.line.size(), 2u);
}

TEST(CategoryChartLayout, NoRankAtAll) {
    ChartLine source = line({std::nullopt, ObservationStatus::notRanked(100), std::nullopt});
    source.chart = ChartKind::topGrossing;
    const CategoryChartLayout layout = CategoryChartLayout::of(source, "Games");
    EXPECT_TRUE(layout.line.empty());
    // The not ranked day in the middle counts as the first reading: the empty day before it stays
    // plain and the one after it is hatched, from 2/3 to 1.
    EXPECT_EQ(layout.gaps, (std::vector<std::array<double, 2>>{{2.0 / 3, 1.0}}));
    // With no first and last rank to tell, the summary is the title alone.
    EXPECT_EQ(layout.summary, layout.title);
    EXPECT_EQ(layout.title, "Games, Top Grossing");
    EXPECT_EQ(layout.rank, std::nullopt);
    EXPECT_TRUE(CategoryChartLayout::of(line({}), "Games").line.empty());
}

TEST(CategoryChartLayout, MoveAndJSON) {
    // A positive change is a climb. One place takes the singular, and the sign goes into the word,
    // so -1 reads "down 1 place".
    struct Case {
        int64_t change;
        std::string text;
        Hue hue;
    };
    for (const Case& c : std::vector<Case>{{4, "up 4 places", Hue::gain},
                                           {-1, "down 1 place", Hue::loss},
                                           {0, "same as a week ago", Hue::graphite}}) {
        ChartLine source = line({at(3)});
        source.change = c.change;
        EXPECT_EQ(CategoryChartLayout::of(source, "Games").move, (CategoryChartLayout::Move{c.text, c.hue}));
    }
    // Four days with ranks on the second and fourth: x is 1.5/4 = 0.375 and 3.5/4 = 0.875, and on
    // the scale of 1 to 6 rank 2 has y = (2 - 1) / (6 - 1) = 0.2. The third day is the gap from
    // 0.5 to 0.75. No change was set, so the JSON has no "move" key.
    const JSON json = CategoryChartLayout::of(line({std::nullopt, at(2), std::nullopt, at(1)}), "Games");
    EXPECT_EQ(writeJSON(json),
              R"({"title":"Games, Top Free","scope":"United States, 28 days","rank":1,"best":1,"worst":6,)"
              R"("line":[[{"x":0.375,"y":0.2}],[{"x":0.875,"y":0.0}]],"gaps":[[0.5,0.75]],)"
              R"("summary":"Games, Top Free: from 2 to 1 in 28 days."})");
}
