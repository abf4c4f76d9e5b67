// The rank scale's geometry and texts at the figures of the scale's own rules.
#include <gtest/gtest.h>

#include <cmath>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelModels/Overview/ScaleLayout.h"

using namespace quorvel;
using Reason = RankScaleModel::Reason;

namespace {

// Checks the rank scale by building small RankScaleModel values and comparing what ScaleLayout::of
// makes of them: lanes and positions of needles, ticks, segments, the box of unranked keywords and
// the JSON form. This helper turns a cap and a list of ranks into a model whose counts agree with
// its needles. Tests then alter single fields, such as a move or a count, before the layout is
// made. Two more helpers reduce the result to plain lists, so that a table of cases can be
// compared in one step.
RankScaleModel model(int64_t cap, const std::vector<int64_t>& ranks) {
    RankScaleModel scale;
    scale.appID = 1;
    scale.cap = cap;
    // Ids start at 1 and keywords run "a", "b", "c" in the order of the ranks, so an expected
    // keyword tells which needle is meant.
    for (size_t i = 0; i < ranks.size(); ++i)
        scale.needles.push_back({static_cast<int64_t>(i + 1), std::string(1, static_cast<char>('a' + i)),
                                 "fr", ranks[i], std::nullopt});
    // Each segment shown at this cap starts at 0, so a segment without needles still has an entry
    // in the counts.
    for (RankSegment segment : RankSegments::shown(cap))
        scale.counts[segment] = 0;
    for (const auto& needle : scale.needles)
        ++scale.counts[needle.segment()];
    return scale;
}

// Gives the lane of each needle in layout order, which the cases line up with their ranks.
std::vector<int64_t> levels(const ScaleLayout& layout) {
    std::vector<int64_t> result;
    for (const auto& needle : layout.needles)
        result.push_back(needle.level);
    return result;
}

std::vector<std::string> keywords(const std::vector<ScaleLayout::Line>& lines) {
    std::vector<std::string> result;
    for (const auto& line : lines)
        result.push_back(line.keyword);
    return result;
}

}  // namespace

TEST(ScaleLayout, NeedlesTakeLanesInTurn) {
    struct Case {
        int64_t cap;
        std::vector<int64_t> ranks;
        std::vector<int64_t> levels;
    };
    // Three lanes are taken in turn, and the fourth comes in when those are blocked: four needles
    // at rank 1 use lanes 0 to 3, while four spread over the scale go back to lane 0. A fifth at
    // the same rank fits nowhere and lands on lane 0.
    const std::vector<Case> cases = {
        {250, {1, 2}, {0, 1}},
        {250, {1, 1, 1}, {0, 1, 2}},
        {250, {1, 1, 1, 1}, {0, 1, 2, 3}},
        {250, {1, 1, 1, 1, 1}, {0, 1, 2, 3, 0}},
        // Far apart: 0, 1, 2 and round again.
        {250, {1, 10, 100, 250}, {0, 1, 2, 0}},
        // Rank 3 is too close to rank 2 in lane 1 and finds lane 2; rank 4 then prefers lane 0.
        {250, {1, 2, 2, 3}, {0, 1, 2, 0}},
        // Nothing fits: the lane freed longest ago, the lowest of equals.
        {250, {5, 5, 5, 5, 5, 5}, {0, 1, 2, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        const ScaleLayout layout = ScaleLayout::of(model(c.cap, c.ranks));
        EXPECT_EQ(levels(layout), c.levels) << ::testing::PrintToString(c.ranks);
    }
}

TEST(ScaleLayout, PositionsAreLogarithmicAndUnrounded) {
    const ScaleLayout layout = ScaleLayout::of(model(250, {1, 2, 10, 11, 100, 250, 400}));
    // A position is log(rank) / log(cap), so rank 2 of 250 gives 0.6931 / 5.5215 = 0.1255. Rank
    // 400 lies beyond the cap and is held at 1.
    const std::vector<double> expected = {0, 0.1255, 0.4170, 0.4343, 0.8340, 1, 1};
    ASSERT_EQ(layout.needles.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(layout.needles[i].x, expected[i], 0.00005) << i;
    // Exact equality shows that the position is passed on without rounding; the table above could
    // not tell.
    EXPECT_EQ(layout.needles[1].x, std::log(2.0) / std::log(250.0));
    // The band ends at rank 10.5, between the needles for 10 (0.4170) and 11 (0.4343), so that it
    // parts the top ten from the rest.
    EXPECT_NEAR(layout.band, 0.4259, 0.00005);
}

TEST(ScaleLayout, TheFifthNeedleAtOneRankFoldsWithTheFirst) {
    const ScaleLayout layout = ScaleLayout::of(model(250, {7, 7, 7, 7, 7}));
    ASSERT_EQ(layout.needles.size(), 5u);
    // Needles "a" and "e" share lane 0 at the same rank and would hide each other, so each lists
    // the other. "b", "c" and "d" have a lane to themselves and list nobody.
    EXPECT_EQ(keywords(layout.needles[0].alongside), (std::vector<std::string>{"e"}));
    EXPECT_EQ(keywords(layout.needles[4].alongside), (std::vector<std::string>{"a"}));
    EXPECT_EQ(layout.needles[4].alongside[0].detail, "France, 7th");
    for (size_t i = 1; i < 4; ++i)
        EXPECT_TRUE(layout.needles[i].alongside.empty()) << i;
    for (const auto& needle : layout.needles)
        EXPECT_EQ(needle.more, std::nullopt);
}

TEST(ScaleLayout, LargeGroupsListTwoOthersAndCountTheRest) {
    struct Case {
        size_t needles;  // at one rank: every needle from the fifth on stacks on lane 0
        std::vector<std::string> alongsideFirst;
        std::vector<std::string> alongsideLast;
        std::optional<std::string> more;
    };
    // A needle lists its group without itself. With 7 needles lane 0 holds a, e, f and g, so the
    // three others are all named. With 8 there are four others: two are named and two counted.
    // With 10 there are six, which leaves four to count.
    const std::vector<Case> cases = {
        {7, {"e", "f", "g"}, {"a", "e", "f"}, std::nullopt},
        {8, {"e", "f"}, {"a", "e"}, Strings::OverviewScale::andMore(2)},
        {10, {"e", "f"}, {"a", "e"}, Strings::OverviewScale::andMore(4)},
    };
    for (const Case& c : cases) {
        // The parentheses matter: this is c.needles copies of rank 20, where braces would make a
        // list of two numbers.
        const ScaleLayout layout = ScaleLayout::of(model(250, std::vector<int64_t>(c.needles, 20)));
        const auto& first = layout.needles.front();
        const auto& last = layout.needles.back();
        EXPECT_EQ(last.level, 0);
        EXPECT_EQ(keywords(first.alongside), c.alongsideFirst) << c.needles;
        EXPECT_EQ(keywords(last.alongside), c.alongsideLast) << c.needles;
        EXPECT_EQ(first.more, c.more) << c.needles;
        EXPECT_EQ(last.more, c.more) << c.needles;
        EXPECT_TRUE(layout.needles[1].alongside.empty());
    }
    EXPECT_EQ(Strings::OverviewScale::andMore(4), "and 4 more");
}

TEST(ScaleLayout, CloseButUnequalNeedlesStaySeparate) {
    // The five needles lie within 0.004 of the width of each other, yet none is folded: closeness
    // alone does not make a group, their ranks differ.
    const ScaleLayout layout = ScaleLayout::of(model(250, {200, 201, 202, 203, 204}));
    for (const auto& needle : layout.needles)
        EXPECT_TRUE(needle.alongside.empty());
}

TEST(ScaleLayout, NeedleTextsColourAndMark) {
    struct Case {
        int64_t rank;
        std::optional<int64_t> move;
        std::string detail;
        Hue hue;
        std::optional<ScaleLayout::Mark> mark;
    };
    // Ranks up to 10 take the signal colour and 11 onwards ink. A mark needs a move of at least 3
    // places either way, so 2 and -2 get none. A move of 0 is put into words, while an unknown
    // move adds nothing to the text.
    const std::vector<Case> cases = {
        {10, std::nullopt, "France, 10th", Hue::signal, std::nullopt},
        {11, std::nullopt, "France, 11th", Hue::ink, std::nullopt},
        {1, 0, "France, 1st, same as a week ago", Hue::signal, std::nullopt},
        {22, 2, "France, 22nd, up 2 places this week", Hue::ink, std::nullopt},
        {23, -2, "France, 23rd, down 2 places this week", Hue::ink, std::nullopt},
        {4, 3, "France, 4th, up 3 places this week", Hue::signal, ScaleLayout::Mark::gain},
        {60, -3, "France, 60th, down 3 places this week", Hue::ink, ScaleLayout::Mark::loss},
        {2, 1, "France, 2nd, up 1 place this week", Hue::signal, std::nullopt},
    };
    for (const Case& c : cases) {
        RankScaleModel scale = model(250, {c.rank});
        // The helper leaves the move empty, so it is set here before the layout is made.
        scale.needles[0].move = c.move;
        const ScaleLayout::Needle needle = ScaleLayout::of(scale).needles.at(0);
        EXPECT_EQ(needle.id, 1);
        EXPECT_EQ(needle.keyword, "a");
        EXPECT_EQ(needle.detail, c.detail);
        EXPECT_EQ(needle.hue, c.hue) << c.detail;
        EXPECT_EQ(needle.mark, c.mark) << c.detail;
    }
}

TEST(ScaleLayout, TicksByCap) {
    struct Case {
        int64_t cap;
        std::vector<int64_t> major;
        std::vector<int64_t> minor;
    };
    // The cap is itself a labelled tick, as 15 and 250 show, and appears once when it is a regular
    // tick already, as with 30.
    const std::vector<Case> cases = {
        {15, {1, 2, 3, 5, 10, 15}, {4, 6, 7, 8, 9}},
        {30, {1, 2, 3, 5, 10, 20, 30}, {4, 6, 7, 8, 9, 15, 25}},
        {250, {1, 2, 3, 5, 10, 20, 30, 50, 100, 250}, {4, 6, 7, 8, 9, 40, 60, 70, 80, 90, 150, 200}},
    };
    for (const Case& c : cases) {
        const ScaleLayout layout = ScaleLayout::of(model(c.cap, {}));
        ASSERT_EQ(layout.ticks.size(), c.major.size() + c.minor.size()) << c.cap;
        // The labelled ticks come first and the unlabelled ones after them, so the list as a whole
        // is not sorted by position.
        for (size_t i = 0; i < c.major.size(); ++i) {
            EXPECT_EQ(layout.ticks[i].label, std::to_string(c.major[i]));
            EXPECT_EQ(layout.ticks[i].x, RankScaleModel::position(static_cast<double>(c.major[i]), c.cap));
        }
        for (size_t i = 0; i < c.minor.size(); ++i) {
            const auto& tick = layout.ticks[c.major.size() + i];
            EXPECT_EQ(tick.label, std::nullopt);
            EXPECT_EQ(tick.x, RankScaleModel::position(static_cast<double>(c.minor[i]), c.cap));
        }
        // The last labelled tick is the cap, which must end exactly at the right edge.
        EXPECT_EQ(layout.ticks[c.major.size() - 1].x, 1.0);
    }
}

TEST(ScaleLayout, ACapBelowTwoPutsEverythingAtZero) {
    // log(1) is 0, so a cap of 1 would divide by zero. The layout puts needles, band and the
    // single tick at 0 instead, even for rank 3, which is past the cap.
    const ScaleLayout layout = ScaleLayout::of(model(1, {1, 3}));
    EXPECT_EQ(layout.ticks, (std::vector<ScaleLayout::Tick>{{0, "1"}}));
    EXPECT_EQ(layout.band, 0);
    for (const auto& needle : layout.needles)
        EXPECT_EQ(needle.x, 0);
    // Up to a cap of 10 the whole scale is top ten: the edge at 10.5 lies past the cap and is held
    // at 1.
    for (int64_t cap : {2, 5, 10})
        EXPECT_EQ(ScaleLayout::of(model(cap, {})).band, 1.0) << cap;
}

TEST(ScaleLayout, SegmentsFollowTheCap) {
    struct Case {
        int64_t cap;
        std::vector<std::string> titles;
    };
    // The segment after 10 ends at 50 or at the cap if that is lower. One rank more opens a
    // further segment, so a cap of 51 gives "51 to 51".
    const std::vector<Case> cases = {
        {50, {"Top 3", "4 to 10", "11 to 50", "Not ranked"}},
        {51, {"Top 3", "4 to 10", "11 to 50", "51 to 51", "Not ranked"}},
        {30, {"Top 3", "4 to 10", "11 to 30", "Not ranked"}},
        {250, {"Top 3", "4 to 10", "11 to 50", "51 to 250", "Not ranked"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> titles;
        for (const auto& segment : ScaleLayout::of(model(c.cap, {})).segments)
            titles.push_back(segment.title);
        EXPECT_EQ(titles, c.titles) << c.cap;
    }

    RankScaleModel scale = model(250, {1, 2, 5, 60});
    // A segment whose count is absent must still be listed, with 0, so that the row keeps its
    // shape.
    scale.counts.erase(RankSegment::toFifty);
    scale.counts[RankSegment::notRanked] = 3;
    const std::vector<ScaleLayout::Segment> segments = ScaleLayout::of(scale).segments;
    // The help text follows the number: 1 keyword "opens it", while 0 and 2 "open them". Unranked
    // keywords have a third colour, graphite.
    const std::vector<ScaleLayout::Segment> expected = {
        {RankSegment::topThree, "Top 3", 2, Hue::signal, "Top 3: 2 keywords. Opens them in Keywords."},
        {RankSegment::fourToTen, "4 to 10", 1, Hue::signal, "4 to 10: 1 keyword. Opens it in Keywords."},
        {RankSegment::toFifty, "11 to 50", 0, Hue::ink, "11 to 50: 0 keywords. Opens them in Keywords."},
        {RankSegment::beyond, "51 to 250", 1, Hue::ink, "51 to 250: 1 keyword. Opens it in Keywords."},
        {RankSegment::notRanked, "Not ranked", 3, Hue::graphite,
         "Not ranked: 3 keywords. Opens them in Keywords."},
    };
    EXPECT_EQ(segments, expected);
}

TEST(ScaleLayout, UnrankedBox) {
    struct Case {
        std::vector<RankScaleModel::ReasonCount> reasons;
        std::vector<std::string> lines;
        std::vector<std::string> all;
    };
    // With one reason the short list drops the number, since the box's own count says the same;
    // the full list keeps it. From two reasons on each line has its number. The short list stops
    // after three, so the five reasons of the last case appear whole in the full list alone. The
    // order of the reasons is kept.
    const std::vector<Case> cases = {
        {{}, {"every keyword has a place"}, {}},
        {{{Reason::notInFirst, 5}}, {"no place in the first 250"}, {"5: no place in the first 250"}},
        {{{Reason::corrected, 2}, {Reason::suspect, 1}},
         {"2: the store searched another word", "1: a check failed, so no figure"},
         {"2: the store searched another word", "1: a check failed, so no figure"}},
        {{{Reason::measuring, 5},
          {Reason::notInFirst, 4},
          {Reason::corrected, 3},
          {Reason::suspect, 2},
          {Reason::notMeasured, 1}},
         {"5: being measured", "4: no place in the first 250", "3: the store searched another word"},
         {"5: being measured", "4: no place in the first 250", "3: the store searched another word",
          "2: a check failed, so no figure", "1: not measured that day"}},
    };
    for (const Case& c : cases) {
        RankScaleModel scale = model(250, {3});
        scale.reasons = c.reasons;
        // Adds one unranked keyword for each one counted, because the box's total is compared with
        // this list: 5 + 4 + 3 + 2 + 1 = 15 in the last case.
        for (const auto& reason : c.reasons)
            for (int64_t i = 0; i < reason.count; ++i)
                scale.unranked.push_back({100 + i, "u", "fr", reason.reason});
        const ScaleLayout layout = ScaleLayout::of(scale);
        EXPECT_EQ(layout.unrankedLines, c.lines);
        EXPECT_EQ(layout.unrankedAll, c.all);
        EXPECT_EQ(layout.unrankedCount, static_cast<int64_t>(scale.unranked.size()));
        EXPECT_EQ(layout.unrankedTitle, "Not ranked");
    }
}

TEST(ScaleLayout, AScaleWithoutNeedlesKeepsItsFrame) {
    RankScaleModel scale;
    scale.cap = 30;
    scale.unranked = {{7, "x", "us", Reason::notInFirst}};
    scale.reasons = {{Reason::notInFirst, 1}};
    const ScaleLayout layout = ScaleLayout::of(scale);
    EXPECT_TRUE(layout.needles.empty());
    // The ticks depend on the cap and not on needles: 7 labelled and 7 unlabelled for a cap of 30.
    EXPECT_EQ(layout.ticks.size(), 14u);
    EXPECT_EQ(layout.segments.size(), 4u);
    // The model's counts were left empty, so even the unranked segment shows 0 here; its figure is
    // read from the counts and not from the list of unranked keywords.
    for (const auto& segment : layout.segments)
        EXPECT_EQ(segment.count, 0);
    EXPECT_EQ(layout.unrankedLines, (std::vector<std::string>{"no place in the first 30"}));
    EXPECT_EQ(layout.summary, scale.summary());
    EXPECT_EQ(layout.summary, "1 keyword: 0 in the top 10, 0 of them in the top 3; 0 ranked; 1 not ranked.");
}

TEST(ScaleLayout, JSONLeavesAbsentFieldsOut) {
    // Five needles at rank 1 give a folded pair on lane 0, and the sixth, at rank 9, carries the
    // move that earns a mark.
    RankScaleModel scale = model(15, {1, 1, 1, 1, 1, 9});
    scale.needles[5].move = -4;
    const JSON json = ScaleLayout::of(scale);
    // The second needle has neither a mark nor a remainder, and both keys are left out. The list
    // of others is written even when empty.
    EXPECT_EQ(
        writeJSON(json["needles"][1]),
        R"({"id":2,"keyword":"b","detail":"France, 1st","x":0.0,"level":1,"hue":"signal","alongside":[]})");
    EXPECT_EQ(writeJSON(json["needles"][0]["alongside"]), R"([{"keyword":"e","detail":"France, 1st"}])");
    EXPECT_EQ(json["needles"][5]["mark"], "loss");
    EXPECT_FALSE(json["needles"][0].contains("more"));
    EXPECT_EQ(writeJSON(json["ticks"][0]), R"({"x":0.0,"label":"1"})");
    // Index 6 is the first unlabelled tick, rank 4, since a cap of 15 has six labelled ones before
    // it. It has no label key.
    EXPECT_EQ(writeJSON(json["ticks"][6]), "{\"x\":" + writeJSON(JSON(std::log(4.0) / std::log(15.0))) + "}");
    EXPECT_EQ(
        writeJSON(json["segments"][0]),
        R"({"segment":"topThree","title":"Top 3","count":5,"hue":"signal","help":"Top 3: 5 keywords. Opens them in Keywords."})");
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"needles", "ticks", "band", "unrankedCount", "unrankedTitle",
                                              "unrankedLines", "unrankedAll", "segments", "summary"}));
    EXPECT_EQ(json["band"], RankScaleModel::position(10.5, 15));
}
