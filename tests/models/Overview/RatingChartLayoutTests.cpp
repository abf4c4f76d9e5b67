// The rating chart's scale, lines and bars.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Overview/RatingChartLayout.h"

using namespace quorvel;
using Point = RatingChartLayout::Point;

namespace {

// Checks how a rating chart becomes scale, lines, bars and texts by passing small hand-made charts
// to RatingChartLayout::of and comparing the result. The helpers build a chart for one app in
// France and, where needed, a competitor. Days are given as offsets from this date, so offset 0 is
// 1 January 2025, and positions come out as fractions of the chart's width and height. Tests then
// set the change, the weeks or the kept-since day on the chart before laying it out.
const Day first{2025, 1, 1};

// The exact flag decides the decimals of the shown value: 4.0 without it reads "4.0", 4.62 with it
// reads "4.62".
RatingReading reading(int64_t day, double rating, bool exact = false) {
    return RatingReading{first.adding(day), rating, std::nullopt, exact};
}

RatingChart chart(std::vector<RatingReading> readings) {
    RatingChart result;
    result.appID = 1;
    result.country = "fr";
    result.first = first;
    // First and last day both count, so the chart has 84 days, or 12 weeks. The centre of day n
    // lies at (n + 0.5) / 84.
    result.today = first.adding(83);
    result.readings = std::move(readings);
    return result;
}

RatingChart::Competitor rival(std::vector<RatingReading> readings) {
    TrackedApp app;
    app.id = 9;
    // The name has a colon and a dash so that the legend test can show it cut down to "Rival".
    app.name = "Rival: Notes - Tasks";
    return RatingChart::Competitor{app, std::move(readings)};
}

}  // namespace

TEST(RatingChartLayout, OneReadingIsCentredInAWindowOfTwoTenths) {
    const RatingChartLayout layout = RatingChartLayout::of(chart({reading(10, 4.0)}));
    // A single rating has no range of its own, so the scale opens a tenth on either side of 4.0.
    EXPECT_DOUBLE_EQ(layout.low, 3.9);
    EXPECT_DOUBLE_EQ(layout.high, 4.1);
    EXPECT_EQ(layout.lowLabel, "3.9");
    EXPECT_EQ(layout.highLabel, "4.1");
    ASSERT_EQ(layout.line.size(), 1u);
    ASSERT_EQ(layout.line[0].size(), 1u);
    EXPECT_EQ(layout.line[0][0].x, 10.5 / 84);
    // Neither 3.9 nor 4.1 is exact in binary, so the middle is compared with a tolerance, while x
    // repeats the same division and can be compared exactly.
    EXPECT_NEAR(layout.line[0][0].y, 0.5, 1e-9);
    EXPECT_EQ(layout.value, "4.0");
    EXPECT_TRUE(layout.competitor.empty());
    EXPECT_EQ(layout.place, "in France, where you have the most");
    EXPECT_EQ(layout.summary,
              "Rating 4.0 out of 5 in France, each day for 12 weeks; new ratings each week as bars.");
}

TEST(RatingChartLayout, TheScaleHugsTheRatings) {
    struct Case {
        std::vector<double> ratings;
        // Empty means that the chart gets no competitor at all.
        std::vector<double> competitor;
        double low;
        double high;
    };
    // The low end goes down and the high end up to a tenth: 4.62 and 4.71 give 4.6 to 4.8. Equal
    // ratings are widened by a tenth each way, but not past 0 or 5, so 5.0 alone gives 4.9 to 5.0.
    // A competitor's ratings stretch the same scale.
    const std::vector<Case> cases = {
        {{4.62, 4.71}, {}, 4.6, 4.8},  {{4.5, 4.5}, {}, 4.4, 4.6}, {{5.0}, {}, 4.9, 5.0},
        {{4.8, 5.0}, {3.2}, 3.2, 5.0}, {{3.0}, {4.5}, 3.0, 4.5},   {{0.0, 0.0}, {}, 0.0, 0.1},
    };
    for (const Case& c : cases) {
        std::vector<RatingReading> readings;
        for (size_t i = 0; i < c.ratings.size(); ++i)
            readings.push_back(reading(static_cast<int64_t>(i), c.ratings[i]));
        RatingChart source = chart(readings);
        if (!c.competitor.empty())
            source.competitor = rival({reading(0, c.competitor[0])});
        const RatingChartLayout layout = RatingChartLayout::of(source);
        EXPECT_NEAR(layout.low, c.low, 1e-9) << c.ratings[0];
        EXPECT_NEAR(layout.high, c.high, 1e-9) << c.ratings[0];
        // Compared without tolerance, so that rounding cannot push the top even slightly over 5.
        EXPECT_LE(layout.high, 5.0);
    }
}

TEST(RatingChartLayout, ASilenceOfMoreThanFourDaysBreaksTheLine) {
    // The steps are 3, 4 and 5 days. The first two keep the line whole; the last, from 17 to 22,
    // starts a new one.
    const RatingChartLayout layout = RatingChartLayout::of(
        chart({reading(10, 4.5), reading(13, 4.6), reading(17, 4.5), reading(22, 4.6)}));
    ASSERT_EQ(layout.line.size(), 2u);
    EXPECT_EQ(layout.line[0].size(), 3u);  // 13 to 17 is exactly 4 days
    // A lone reading after a gap is kept as a line of one point instead of being dropped.
    EXPECT_EQ(layout.line[1].size(), 1u);
    EXPECT_EQ(layout.line[1][0].x, 22.5 / 84);

    const RatingChartLayout apart =
        RatingChartLayout::of(chart({reading(10, 4.5), reading(13, 4.6), reading(20, 4.6)}));
    ASSERT_EQ(apart.line.size(), 2u);
    EXPECT_EQ(apart.line[0].size(), 2u);
    // The height is taken from the layout itself, so what this compares is the number of points
    // and their x.
    EXPECT_EQ(apart.line[1], (std::vector<Point>{{20.5 / 84, apart.line[1][0].y}}));
}

TEST(RatingChartLayout, TheCompetitorsLineAndLegend) {
    RatingChart source = chart({reading(0, 4.6, true), reading(1, 4.62, true)});
    // The rival's readings are 30 days apart, so they become two lines of one point each. The
    // legend quotes the later one, 4.2.
    source.competitor = rival({reading(0, 4.1), reading(30, 4.2)});
    source.keptSince = first.adding(3);
    const RatingChartLayout layout = RatingChartLayout::of(source);
    EXPECT_EQ(layout.value, "4.62");
    EXPECT_EQ(layout.competitorLegend, "Rival 4.2, dashed");
    EXPECT_EQ(layout.keptSince, "Kept since 4 Jan");
    EXPECT_EQ(layout.competitor.size(), 2u);
    // The lowest rating on the chart is the rival's 4.1, which sets the bottom of the scale; its
    // first point therefore sits at height 0.
    EXPECT_NEAR(layout.low, 4.1, 1e-9);
    EXPECT_NEAR(layout.competitor[0][0].y, 0.0, 1e-9);
}

TEST(RatingChartLayout, TheMoveOverThePeriod) {
    struct Case {
        double rating;
        int64_t digits;
        std::string text;
        Hue hue;
    };
    // The sign goes into the word and the number is printed without it, with as many decimals as
    // the change asks for: -0.05 with 2 digits reads "down 0.05". Zero has its own word and a
    // neutral colour.
    const std::vector<Case> cases = {
        {0.2, 1, "up 0.2", Hue::gain},
        {-0.05, 2, "down 0.05", Hue::loss},
        {0, 1, "same", Hue::graphite},
    };
    for (const Case& c : cases) {
        RatingChart source = chart({reading(0, 4.5)});
        source.change = RatingChange{c.rating, c.digits, std::nullopt, first};
        EXPECT_EQ(RatingChartLayout::of(source).move, (RatingChartLayout::Move{c.text, c.hue}));
    }
    // A chart without a change has no move, which differs from a change of zero reading "same".
    EXPECT_EQ(RatingChartLayout::of(chart({reading(0, 4.5)})).move, std::nullopt);
}

TEST(RatingChartLayout, WeeklyBars) {
    RatingChart source = chart({reading(0, 4.5)});
    for (std::optional<int64_t> added :
         {std::optional<int64_t>(0), std::optional<int64_t>(3), std::optional<int64_t>(),
          std::optional<int64_t>(12), std::optional<int64_t>(1)}) {
        // The list's size before the push is the index of the new week, so the weeks start on 1,
        // 8, 15, 22 and 29 January.
        const Day start = first.adding(7 * static_cast<int64_t>(source.weeks.size()));
        source.weeks.push_back({start, start.adding(6), added});
    }
    const std::vector<RatingChartLayout::Bar> bars = RatingChartLayout::of(source).bars;
    // The third week has no count and gets no bar, while the first, with a count of 0, gets one of
    // height 0.
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[0].height, 0);
    // Heights are shares of the largest week: 3 of 12 is 0.25.
    EXPECT_EQ(bars[1].height, 0.25);
    EXPECT_EQ(bars[2].height, 1);
    // The skipped week still takes up its slot. This bar belongs to the fourth of five weeks and
    // covers the middle of it, from 0.2 to 0.8 of the slot.
    EXPECT_EQ(bars[2].x0, 3.2 / 5);
    EXPECT_EQ(bars[2].x1, 3.8 / 5);
    EXPECT_EQ(bars[0].x0, 0.2 / 5);
    EXPECT_EQ(bars[1].help, "3 new ratings, week of 8 Jan");
    EXPECT_EQ(bars[3].help, "1 new rating, week of 29 Jan");

    source.weeks = {{first, first.adding(6), std::nullopt},
                    {first.adding(7), first.adding(13), std::nullopt}};
    EXPECT_TRUE(RatingChartLayout::of(source).bars.empty());
    // With a largest week of 0 the heights must come out as 0 and not as the result of 0 / 0.
    source.weeks = {{first, first.adding(6), 0}, {first.adding(7), first.adding(13), 0}};
    for (const auto& bar : RatingChartLayout::of(source).bars)
        EXPECT_EQ(bar.height, 0);
}

TEST(RatingChartLayout, DaysBetweenDays) {
    // 2024 is a leap year, so 29 February lies between the two dates.
    EXPECT_EQ(RatingChartLayout::days(Day{2024, 2, 28}, Day{2024, 3, 1}), 2);
    EXPECT_EQ(RatingChartLayout::days(Day{2025, 3, 1}, Day{2025, 2, 28}), -1);
    EXPECT_EQ(RatingChartLayout::days(Day{2024, 12, 31}, Day{2025, 1, 1}), 1);
    // A day that does not exist is not rolled into the next month: 30 February taken as 2 March
    // would give -1.
    EXPECT_EQ(RatingChartLayout::days(Day{2025, 2, 30}, Day{2025, 3, 1}), 0);
}

TEST(RatingChartLayout, JSONForm) {
    RatingChart source = chart({reading(0, 4.5)});
    const JSON plain = RatingChartLayout::of(source);
    std::vector<std::string> keys;
    for (const auto& [key, value] : plain.items())
        keys.push_back(key);
    // The order of the keys is part of the form. The move, the competitor's legend and the
    // kept-since text are absent here and leave no key, while the empty competitor and bars lists
    // do.
    EXPECT_EQ(keys, (std::vector<std::string>{"value", "place", "low", "high", "lowLabel", "highLabel",
                                              "line", "competitor", "bars", "summary"}));
    // Doubles go out as computed: 4.5 on a scale from 4.4 to 4.6 is not exactly halfway.
    const RatingChartLayout layout = RatingChartLayout::of(source);
    // The expected text repeats the layout's own arithmetic, because a literal 0.5 would differ in
    // the last digits.
    EXPECT_EQ(writeJSON(plain["line"]),
              "[[{\"x\":" + writeJSON(JSON(0.5 / 84)) +
                  ",\"y\":" + writeJSON(JSON((4.5 - layout.low) / (layout.high - layout.low))) + "}]]");
    source.change = RatingChange{0.1, 1, std::nullopt, first};
    // A single week is its own maximum and fills the one slot, hence height 1 and edges at 0.2 and
    // 0.8.
    source.weeks = {{first, first.adding(6), 2}};
    const JSON full = RatingChartLayout::of(source);
    EXPECT_EQ(writeJSON(full["move"]), R"({"text":"up 0.1","hue":"gain"})");
    EXPECT_EQ(writeJSON(full["bars"]),
              R"([{"x0":0.2,"x1":0.8,"height":1.0,"help":"2 new ratings, week of 1 Jan"}])");
}
