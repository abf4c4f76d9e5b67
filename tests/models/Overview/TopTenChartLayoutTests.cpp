// The daily top-ten chart's geometry: columns, the round scale, date labels, pinned changes and the
// tooltip of a column.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Overview/TopTenChartLayout.h"

using namespace quorvel;
using Anchor = TopTenChartLayout::Anchor;

namespace {

// Checks the daily top-ten chart by laying out small sets of day tallies with
// TopTenChartLayout::of and comparing columns, scale, date labels, pinned changes and texts. This
// fixed date is the last day of most charts, so the others are written as offsets back from it.
// One helper fills tallies for one country from a list of counts, another makes a listing change
// by the app itself or by a rival. A test adds changes or measuring dates to those days, then
// chooses the span and the country for the layout.
const Day today{2025, 4, 20};

DayTally tally(int64_t top10, int64_t top3) {
    DayTally result;
    result.top10 = top10;
    result.top3 = top3;
    result.read = 1;
    result.results = 1;
    return result;
}

// The top-10 counts of the last days through today in "us", oldest first; nothing for an absent day.
TopTenDays daysWith(const std::vector<std::optional<int64_t>>& top10) {
    TopTenDays days;
    days.appID = 1;
    days.today = today;
    // Says that measuring began before these days, which keeps the "Measured since" text away
    // unless a test clears it.
    days.measuredBefore = true;
    const int64_t n = static_cast<int64_t>(top10.size());
    // Entry i falls on today - (n - 1 - i), so the last entry is today. An empty entry writes no
    // tally, which is not the same as a count of 0. The top-3 count is half the top-10 count,
    // rounded down: 5 gives 2.
    for (int64_t i = 0; i < n; ++i)
        if (top10[i])
            days.tallies[today.adding(i - (n - 1))]["us"] = tally(*top10[i], *top10[i] / 2);
    return days;
}

ChartEvent change(Day day, bool yours, std::vector<std::string> countries = {"us"}) {
    ChartEvent event;
    event.day = day;
    event.fields = {ListingField::subtitle};
    event.countries = std::move(countries);
    // A change without a name attached is the app's own. A rival's carries app 7, whose id later
    // shows up in the id of the pinned event.
    if (!yours) {
        TrackedApp app;
        app.id = 7;
        app.name = "Rival";
        event.who = app;
    }
    return event;
}

}  // namespace

TEST(TopTenChartLayout, ColumnsTileTheWidth) {
    const TopTenChartLayout layout = TopTenChartLayout::of(daysWith({3, std::nullopt, 5, 4}), 4, "us");
    ASSERT_EQ(layout.columns.size(), 4u);
    EXPECT_EQ(layout.span, 4);
    // Four days share the width, a quarter each. Three keywords in the top 10 give 3 / 2 = 1 in
    // the top 3.
    EXPECT_EQ(layout.columns[0], (TopTenChartLayout::Column{today.adding(-3), 0, 0.25, 3, 1, false}));
    // The second day has no tally although measuring had begun, so it is a gap: both counts stay
    // empty instead of showing 0.
    EXPECT_EQ(layout.columns[1],
              (TopTenChartLayout::Column{today.adding(-2), 0.25, 0.5, std::nullopt, std::nullopt, true}));
    EXPECT_EQ(layout.columns[3].x1, 1.0);
    EXPECT_EQ(layout.columns[3].day, today);
    EXPECT_EQ(layout.summary, Strings::OverviewScale::chartSummary(4, 3, 4));
    EXPECT_EQ(layout.summary, "Keywords in the top 10 over 4 days: 3 at the start, 4 at the end.");
}

TEST(TopTenChartLayout, TheScaleIsRound) {
    struct Case {
        std::optional<int64_t> peak;
        int64_t top;
        std::vector<int64_t> ticks;
    };
    // The step is 1, 2 or 5, or one of these times a power of ten, and the top is the first
    // multiple of it that reaches the peak: 5 takes step 2 and ends at 6, 21 takes step 10 and
    // ends at 30. The top is at least 1, so an all-zero chart still has a height.
    const std::vector<Case> cases = {
        {std::nullopt, 1, {0, 1}},
        {0, 1, {0, 1}},
        {1, 1, {0, 1}},
        {4, 4, {0, 1, 2, 3, 4}},
        {5, 6, {0, 2, 4, 6}},
        {9, 10, {0, 5, 10}},
        {17, 20, {0, 5, 10, 15, 20}},
        {21, 30, {0, 10, 20, 30}},
        {4001, 5000, {0, 1000, 2000, 3000, 4000, 5000}},
        {9500, 10000, {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000}},
    };
    for (const Case& c : cases) {
        // The peak stands on the middle day between 0 and 1, so without one the last day's 1 is
        // the largest count.
        const TopTenChartLayout layout = TopTenChartLayout::of(daysWith({0, c.peak, 1}), 3, "us");
        EXPECT_EQ(layout.top, c.top) << c.peak.value_or(-1);
        EXPECT_EQ(layout.ticks, c.ticks) << c.peak.value_or(-1);
    }
}

TEST(TopTenChartLayout, DateLabelsAtTheEndsAndAtMonthStartsAwayFromThem) {
    struct Case {
        Day last;
        int64_t span;
        std::vector<TopTenChartLayout::DateLabel> dates;
    };
    const std::vector<Case> cases = {
        // 1 April is the 11th of 30 columns: centre 10.5 / 30.
        {Day{2025, 4, 20},
         30,
         {{0, "22 Mar", Anchor::leading},
          {10.5 / 30, "1 Apr", Anchor::center},
          {1, "20 Apr", Anchor::trailing}}},
        // The second day is the 1st: its centre 1.5 / 30 = 0.05 is too near the edge.
        {Day{2025, 4, 29}, 30, {{0, "31 Mar", Anchor::leading}, {1, "29 Apr", Anchor::trailing}}},
        // A month start on the last day: centre 4.5 / 5 = 0.9 is not inside.
        {Day{2025, 4, 1}, 5, {{0, "28 Mar", Anchor::leading}, {1, "1 Apr", Anchor::trailing}}},
        // A month start on the first day has the leading label only.
        {Day{2025, 4, 10}, 10, {{0, "1 Apr", Anchor::leading}, {1, "10 Apr", Anchor::trailing}}},
        {Day{2025, 4, 20}, 1, {{0, "20 Apr", Anchor::leading}, {1, "20 Apr", Anchor::trailing}}},
        {Day{2025, 4, 20}, 0, {}},
    };
    for (const Case& c : cases) {
        // The days have no tallies: the labels follow from the last day and the span alone.
        TopTenDays days;
        days.today = c.last;
        EXPECT_EQ(TopTenChartLayout::of(days, c.span, std::nullopt).dates, c.dates)
            << c.last << " " << c.span;
    }

    TopTenDays days;
    days.today = Day{2025, 4, 20};
    std::vector<std::string> middle;
    // Ninety days back from 20 April start on 21 January. The three month starts in between have
    // their centres at about 0.13, 0.44 and 0.78, all clear of the edges.
    for (const auto& label : TopTenChartLayout::of(days, 90, std::nullopt).dates)
        if (label.anchor == Anchor::center)
            middle.push_back(label.text);
    EXPECT_EQ(middle, (std::vector<std::string>{"1 Feb", "1 Mar", "1 Apr"}));
}

TEST(TopTenChartLayout, ChangesArePinnedOnTheirDaysInsideTheWindow) {
    TopTenDays days = daysWith({1, 2, 3, 4, 5});
    // Five days reach back to today - 4, so the change of tomorrow and the one of today - 5 fall
    // outside and three remain, in their given order.
    days.changes = {change(today.adding(1), true), change(today, true), change(today, false),
                    change(today.adding(-2), false, {"fr"}), change(today.adding(-5), true)};
    const TopTenChartLayout all = TopTenChartLayout::of(days, 5, std::nullopt);
    ASSERT_EQ(all.events.size(), 3u);
    EXPECT_EQ(all.events[0].id, "yours|2025-04-20");
    EXPECT_EQ(all.events[0].hue, Hue::ink);
    // Today is the last of five columns and its centre is 4.5 / 5. Both of today's changes share
    // that x and are told apart by id and colour.
    EXPECT_EQ(all.events[0].x, 0.9);
    EXPECT_EQ(all.events[1].id, "7|2025-04-20");
    EXPECT_EQ(all.events[1].hue, Hue::graphite);
    EXPECT_EQ(all.events[1].x, all.events[0].x);
    EXPECT_EQ(all.events[1].label, days.changes[2].label());
    EXPECT_EQ(all.events[2].day, today.adding(-2));
    EXPECT_EQ(all.events[2].x, 0.5);

    // Choosing a country drops the change made in "fr" alone; without a country it was pinned too.
    const TopTenChartLayout us = TopTenChartLayout::of(days, 5, "us");
    EXPECT_EQ(us.events.size(), 2u);
    // A column's text starts with its counts, followed by the labels of the changes made on that
    // day.
    EXPECT_EQ(us.reading(us.columns.back()),
              (std::vector<std::string>{"20 Apr: 5 in the top 10, 2 in the top 3", days.changes[1].label(),
                                        days.changes[2].label()}));
    EXPECT_EQ(us.reading(us.columns.front()),
              (std::vector<std::string>{"16 Apr: 1 in the top 10, 0 in the top 3"}));
}

TEST(TopTenChartLayout, AColumnReadsAsAReadingAMissedDayOrADayToCome) {
    // The layout's own data play no part here; it is made to call reading() on columns built by
    // hand.
    const TopTenChartLayout layout = TopTenChartLayout::of(daysWith({}), 1, std::nullopt);
    TopTenChartLayout::Column column{today, 0, 1, std::nullopt, std::nullopt, true};
    EXPECT_EQ(layout.reading(column), (std::vector<std::string>{"20 Apr: no measurement that day"}));
    // Without counts the gap flag decides the wording: a missed day when set, a day still to come
    // when not.
    column.gap = false;
    EXPECT_EQ(layout.reading(column), (std::vector<std::string>{"20 Apr: not measured yet"}));
    // Counts win over the gap flag, so a column with a reading is never described as missed.
    column = {today, 0, 1, 2, 0, true};
    EXPECT_EQ(layout.reading(column), (std::vector<std::string>{"20 Apr: 2 in the top 10, 0 in the top 3"}));
}

TEST(TopTenChartLayout, NoDaysAndZeroDays) {
    // A span of 0 hides the day that was measured. The scale still runs from 0 to 1, so drawing
    // code has a height to divide by.
    const TopTenChartLayout none = TopTenChartLayout::of(daysWith({5}), 0, std::nullopt);
    EXPECT_TRUE(none.columns.empty());
    EXPECT_TRUE(none.dates.empty());
    EXPECT_TRUE(none.events.empty());
    EXPECT_EQ(none.top, 1);
    EXPECT_EQ(none.ticks, (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(none.summary, Strings::OverviewScale::noDayYet());
    EXPECT_EQ(none.since, std::nullopt);

    // Measured zeros are readings and give a start and an end. The days without tallies below get
    // the waiting sentence instead.
    const TopTenChartLayout zeros = TopTenChartLayout::of(daysWith({0, 0, 0}), 3, "us");
    EXPECT_EQ(zeros.top, 1);
    EXPECT_EQ(zeros.summary, "Keywords in the top 10 over 3 days: 0 at the start, 0 at the end.");
    EXPECT_EQ(TopTenChartLayout::of(daysWith({std::nullopt, std::nullopt}), 2, "us").summary,
              "The days draw in from the first measurement.");
}

TEST(TopTenChartLayout, SinceWhenMeasuringBeganInsideTheSpan) {
    TopTenDays days = daysWith({});
    days.measuredBefore = false;
    // This is 31 March. A span of 21 days starts on that same day and needs no note; a span of 22
    // starts one day earlier and gets it.
    days.firstMeasured = today.adding(-20);
    EXPECT_EQ(TopTenChartLayout::of(days, 90, std::nullopt).since, "Measured since 31 Mar");
    EXPECT_EQ(TopTenChartLayout::of(days, 21, std::nullopt).since, std::nullopt);
    EXPECT_EQ(TopTenChartLayout::of(days, 22, std::nullopt).since, "Measured since 31 Mar");
    // If measuring is known to be older, the first measured day is not a beginning, and the note
    // goes even at 90 days.
    days.measuredBefore = true;
    EXPECT_EQ(TopTenChartLayout::of(days, 90, std::nullopt).since, std::nullopt);
    days.measuredBefore = false;
    days.firstMeasured.reset();
    EXPECT_EQ(TopTenChartLayout::of(days, 90, std::nullopt).since, std::nullopt);
}

TEST(TopTenChartLayout, JSONForm) {
    TopTenDays days = daysWith({std::nullopt, 4});
    // Measuring begins today, so yesterday is empty without being a gap, and its counts leave no
    // keys in the JSON. The summary's start is the first day with a count, hence 4 at both ends.
    days.measuredBefore = false;
    days.firstMeasured = today;
    days.changes = {change(today, true)};
    const JSON json = TopTenChartLayout::of(days, 2, "us");
    EXPECT_EQ(
        writeJSON(json),
        R"({"span":2,"columns":[{"day":"2025-04-19","x0":0.0,"x1":0.5,"gap":false},)"
        R"({"day":"2025-04-20","x0":0.5,"x1":1.0,"top10":4,"top3":2,"gap":false}],"top":4,"ticks":[0,1,2,3,4],)"
        R"("dates":[{"x":0.0,"text":"19 Apr","anchor":"leading"},{"x":1.0,"text":"20 Apr","anchor":"trailing"}],)"
        R"("events":[{"id":"yours|2025-04-20","day":"2025-04-20","x":0.75,"hue":"ink","label":")" +
            days.changes[0].label() +
            R"("}],"summary":"Keywords in the top 10 over 2 days: 4 at the start, 4 at the end.",)"
            R"("since":"Measured since 20 Apr"})");
    EXPECT_FALSE(JSON(TopTenChartLayout::of(daysWith({1}), 1, "us")).contains("since"));
}
