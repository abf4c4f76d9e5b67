// The overview's shared cells: rank traces, category chart cells, change cells, and their JSON.
#include <gtest/gtest.h>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Charts.h"
#include "QuorvelModels/Overview/ChartRow.h"
#include "QuorvelModels/Overview/Line.h"
#include "QuorvelModels/Overview/OverviewChoices.h"
#include "QuorvelModels/Overview/OverviewPresenter+Cells.h"

using namespace quorvel;
using OverviewPresenter::Change;

namespace {

// Gives each status its own day, running on from 1 March without a break. A nullopt still takes a
// day: it stands for a day with no observation, not for a shorter series.
std::vector<SeriesPoint> series(const std::vector<std::optional<ObservationStatus>>& statuses) {
    std::vector<SeriesPoint> points;
    Day day{2025, 3, 1};
    for (const auto& status : statuses) {
        points.push_back(SeriesPoint{day, status});
        day = day.adding(1);
    }
    return points;
}

// The trace is the same whatever the rank, one measured day at 12 and one without a status, which
// is why the tests below expect the ranks 12 and null even for an unlisted app.
ChartLine line(std::optional<int64_t> rank, int64_t listed, std::optional<int64_t> change) {
    ChartLine chart;
    chart.country = "fr";
    chart.chart = ChartKind::topFree;
    chart.rank = rank;
    chart.listed = listed;
    chart.change = change;
    chart.trace = series({ObservationStatus::measured(12), std::nullopt});
    return chart;
}

}  // namespace

// Only a plain measurement gives a rank: the corrected and suspect days also carry a number, 2 and
// 5, yet come out null. A gap marks the failed and skipped days alone, so a day with no status or
// out of the ranking is null without being a gap. Both lists keep seven entries, because they are
// read by the same index.
TEST(OverviewCells, TraceKeepsOneEntryPerDayAndMarksFailedAndSkippedDays) {
    const Trace trace = OverviewPresenter::trace(
        series({ObservationStatus::measured(4, 3, 6), ObservationStatus::failed(FailureReason::transient),
                std::nullopt, ObservationStatus::notRanked(250),
                ObservationStatus::skipped(SkipReason::noRunThatDay),
                ObservationStatus::corrected("calendar", 2), ObservationStatus::suspect("canary", 5)}),
        Hue::gain);
    EXPECT_EQ(trace.ranks, (std::vector<std::optional<int64_t>>{4, std::nullopt, std::nullopt, std::nullopt,
                                                                std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(trace.gaps, (std::vector<bool>{false, true, false, false, true, false, false}));
    EXPECT_EQ(
        writeJSON(JSON(trace)),
        R"({"ranks":[4,null,null,null,null,null,null],"gaps":[false,true,false,false,true,false,false],"hue":"gain"})");
    // An empty series still writes both arrays, so a reader of the JSON needs no check for missing
    // keys.
    EXPECT_EQ(writeJSON(JSON(OverviewPresenter::trace({}, Hue::ink))),
              R"({"ranks":[],"gaps":[],"hue":"ink"})");
}

TEST(OverviewCells, ChartCellOfARankedLine) {
    struct Case {
        std::optional<int64_t> rank;
        std::optional<int64_t> change;
        std::string text;
        bool top;
        std::optional<std::string> deltaHelp;
    };
    // Rank 10 is the last that counts as top and 11 the first that doesn't. A change of 0 stays in
    // the delta but gets no help text, while -3 is worded with its size alone, "down 3".
    const std::vector<Case> cases = {
        {10, std::nullopt, "#10", true, std::nullopt}, {11, 0, "#11", false, std::nullopt},
        {1, 2, "#1", true, "up 2 in 7 days"},          {40, -3, "#40", false, "down 3 in 7 days"},
        {40, -1, "#40", false, "down 1 in 7 days"},
    };
    for (const Case& c : cases) {
        const Chart chart = OverviewPresenter::cell(line(c.rank, 200, c.change));
        EXPECT_EQ(chart.country, "\U0001F1EB\U0001F1F7  France");
        EXPECT_EQ(chart.rank, c.text);
        EXPECT_EQ(chart.top, c.top) << c.text;
        EXPECT_EQ(chart.delta, c.change) << c.text;
        EXPECT_EQ(chart.deltaHelp, c.deltaHelp) << c.text;
        EXPECT_EQ(chart.note, std::nullopt);
        EXPECT_EQ(chart.noteHelp, std::nullopt);
        EXPECT_EQ(chart.change, std::nullopt);
        ASSERT_TRUE(chart.trace);
        EXPECT_EQ(chart.trace->hue, Hue::signal);
        EXPECT_EQ(chart.trace->ranks, (std::vector<std::optional<int64_t>>{12, std::nullopt}));
    }
}

// Without a rank the change is dropped too: the 4 passed in reaches neither the delta nor its
// help. A chart that lists 0 apps gets a dash and an explanation, since "Not in top 0" would say
// nothing.
TEST(OverviewCells, ChartCellOfAnUnlistedApp) {
    const Chart empty = OverviewPresenter::cell(line(std::nullopt, 0, 4));
    EXPECT_EQ(empty.rank, std::nullopt);
    EXPECT_FALSE(empty.top);
    EXPECT_EQ(empty.delta, std::nullopt);
    EXPECT_EQ(empty.deltaHelp, std::nullopt);
    EXPECT_EQ(empty.note, "—");
    EXPECT_EQ(empty.noteHelp, Strings::Charts::emptyChart());

    // With 200 apps listed the note takes its number from that count, and the trace is kept
    // although there is no rank today.
    const Chart outside = OverviewPresenter::cell(line(std::nullopt, 200, std::nullopt));
    EXPECT_EQ(outside.note, "Not in top 200");
    EXPECT_EQ(outside.noteHelp, std::nullopt);
    EXPECT_TRUE(outside.trace);
}

// The delta of 0 is written because it is present, while its help, which is absent, has no key.
// The null inside the ranks has to stay, or the later days of the trace would move.
TEST(OverviewCells, ChartJSONLeavesAbsentFieldsOut) {
    const JSON ranked = OverviewPresenter::cell(line(3, 100, 0));
    EXPECT_EQ(writeJSON(ranked),
              "{\"country\":\"\U0001F1EB\U0001F1F7  France\",\"rank\":\"#3\",\"top\":true,\"delta\":0,"
              "\"trace\":{\"ranks\":[12,null],\"gaps\":[false,false],\"hue\":\"signal\"}}");
    const JSON unlisted = OverviewPresenter::cell(line(std::nullopt, 0, std::nullopt));
    EXPECT_EQ(writeJSON(unlisted),
              "{\"country\":\"\U0001F1EB\U0001F1F7  France\",\"top\":false,\"note\":\"—\",\"noteHelp\":\"" +
                  Strings::Charts::emptyChart() +
                  "\",\"trace\":{\"ranks\":[12,null],\"gaps\":[false,false],\"hue\":\"signal\"}}");

    // Two keys are expected, the country and the main cell: the absent grossing chart is left out
    // rather than written as null.
    ChartRow row{"\U0001F1EB\U0001F1F7  France", OverviewPresenter::cell(line(3, 100, std::nullopt)),
                 std::nullopt};
    const JSON json = row;
    EXPECT_EQ(json.size(), 2u);
    EXPECT_EQ(json["main"]["rank"], "#3");
    EXPECT_FALSE(json.contains("grossing"));
}

TEST(OverviewCells, ChangeCellTable) {
    struct Case {
        std::optional<int64_t> change;
        Change cell;
        std::string json;
    };
    // An unknown change and a change of 0 look different, a dash against an equals sign, but both
    // are graphite and neither counts as a figure. From 1 or -1 on, the sign picks the hue, the
    // arrow and the word, and the help drops the minus: -3 gives "-3" and "down 3 in 7 days".
    const std::vector<Case> cases = {
        {std::nullopt,
         {"—", Hue::graphite, std::nullopt, std::nullopt, false},
         R"({"text":"—","hue":"graphite","figure":false})"},
        {0,
         {"=", Hue::graphite, std::nullopt, std::nullopt, false},
         R"({"text":"=","hue":"graphite","figure":false})"},
        {1,
         {"+1", Hue::gain, Ph::trendUp, "up 1 in 7 days", true},
         R"({"text":"+1","hue":"gain","glyph":58542,"help":"up 1 in 7 days","figure":true})"},
        {12,
         {"+12", Hue::gain, Ph::trendUp, "up 12 in 7 days", true},
         R"({"text":"+12","hue":"gain","glyph":58542,"help":"up 12 in 7 days","figure":true})"},
        {-1,
         {"-1", Hue::loss, Ph::trendDown, "down 1 in 7 days", true},
         R"({"text":"-1","hue":"loss","glyph":58540,"help":"down 1 in 7 days","figure":true})"},
        {-3,
         {"-3", Hue::loss, Ph::trendDown, "down 3 in 7 days", true},
         R"({"text":"-3","hue":"loss","glyph":58540,"help":"down 3 in 7 days","figure":true})"},
    };
    for (const Case& c : cases) {
        const Change cell = OverviewPresenter::changeCell(c.change);
        EXPECT_EQ(cell, c.cell) << c.json;
        // The glyph becomes its code point as a plain decimal number in the JSON.
        EXPECT_EQ(writeJSON(JSON(cell)), c.json);
    }
}

// Both booleans are written even when false; only the glyph may be missing from the object.
TEST(OverviewCells, LineJSONWritesItsGlyphAsACodePointOnlyWhenThere) {
    EXPECT_EQ(writeJSON(JSON(Line{"Top 10", Hue::signal, Ph::trophy, true, false})),
              R"({"text":"Top 10","hue":"signal","glyph":59006,"bold":true,"medium":false})");
    EXPECT_EQ(writeJSON(JSON(Line{"x", Hue::amberInk, std::nullopt, false, true})),
              R"({"text":"x","hue":"amberInk","bold":false,"medium":true})");
}

// The default span has to be one of the spans offered. 0 is refused like any other length that
// isn't 30 or 90.
TEST(OverviewCells, ChoicesOfferThirtyAndNinetyDays) {
    EXPECT_EQ(OverviewChoices{}.span, 30);
    EXPECT_EQ(OverviewChoices::spanKey, "overview.days");
    EXPECT_TRUE(OverviewChoices::offers(30));
    EXPECT_TRUE(OverviewChoices::offers(90));
    EXPECT_FALSE(OverviewChoices::offers(60));
    EXPECT_FALSE(OverviewChoices::offers(0));
}
