// The rank scale of an overview: ticks, positions, bands, needles, reasons and the summary.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/ReadModels/RankScaleModel.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using Reason = RankScaleModel::Reason;

// The rank is copied out of a measured status and nothing else. A suspect or corrected row keeps
// the rank KeywordRow starts with, even when its status was built with a further number, as in
// suspect("canary", 2).
KeywordRow row(int64_t id, const std::string& keyword, const std::string& country,
               std::optional<ObservationStatus> status, std::optional<int64_t> change = std::nullopt) {
    KeywordRow made;
    made.phraseID = id;
    made.keyword = keyword;
    made.country = country;
    made.status = status;
    // The outer test must come first: reading through an empty optional is undefined, and rows
    // without a status are a real case here.
    if (status)
        if (const auto* measured = status->get<ObservationStatus::Measured>())
            made.rank = measured->rank;
    made.change = change;
    return made;
}

// The store matters beyond the app record, because the scale's cap follows from it: an empty
// Google Play overview gives a cap of 30. Rows are taken by value and moved in, so a test can pass
// a braced list.
OverviewModel overviewOf(std::vector<KeywordRow> rows, Store store = Store::appStore) {
    OverviewModel overview;
    overview.app = TrackedApp{7, store, "1", "Notes", true, std::nullopt};
    overview.rows = std::move(rows);
    return overview;
}

// The cap is the last major tick in each case, even where it is no regular step. With a cap of 15,
// 15 is major; with 30 the same 15 is a minor tick. No value stands in both lists.
TEST(RankScaleTest, TicksForEachStoreDepth) {
    struct Case {
        int64_t cap;
        std::vector<int64_t> major, minor;
    };
    const std::vector<Case> cases = {
        {250, {1, 2, 3, 5, 10, 20, 30, 50, 100, 250}, {4, 6, 7, 8, 9, 40, 60, 70, 80, 90, 150, 200}},
        {30, {1, 2, 3, 5, 10, 20, 30}, {4, 6, 7, 8, 9, 15, 25}},
        {15, {1, 2, 3, 5, 10, 15}, {4, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RankScaleModel::majorTicks(c.cap), c.major) << c.cap;
        EXPECT_EQ(RankScaleModel::minorTicks(c.cap), c.minor) << c.cap;
    }
}

// The position is log(rank) / log(cap), so equal ratios take equal room: rank 16 of 256 lies at
// 4/8 = 0.5. Ranks under 1 clamp to the left end and ranks past the cap to the right end.
TEST(RankScaleTest, PositionIsLogarithmicAndClamped) {
    EXPECT_DOUBLE_EQ(RankScaleModel::position(1, 250), 0);
    EXPECT_DOUBLE_EQ(RankScaleModel::position(250, 250), 1);
    EXPECT_DOUBLE_EQ(RankScaleModel::position(400, 250), 1);
    EXPECT_DOUBLE_EQ(RankScaleModel::position(0, 250), 0);
    EXPECT_DOUBLE_EQ(RankScaleModel::position(-3, 250), 0);
    // A cap of 1 would divide by log(1) = 0, and a cap of 0 has no finite logarithm, so both are
    // expected to give 0 for any rank tried here.
    EXPECT_DOUBLE_EQ(RankScaleModel::position(5, 1), 0);
    EXPECT_DOUBLE_EQ(RankScaleModel::position(5, 0), 0);
    EXPECT_DOUBLE_EQ(RankScaleModel::position(16, 256), 0.5);
}

// Both sides of each edge are probed: 3 and 4, 10 and 11, 50 and 51. A missing rank is its own
// band, while rank 400 is still a rank and so does not count as not ranked.
TEST(RankScaleTest, Segments) {
    EXPECT_EQ(RankSegments::of(3), RankSegment::topThree);
    EXPECT_EQ(RankSegments::of(4), RankSegment::fourToTen);
    EXPECT_EQ(RankSegments::of(10), RankSegment::fourToTen);
    EXPECT_EQ(RankSegments::of(11), RankSegment::toFifty);
    EXPECT_EQ(RankSegments::of(50), RankSegment::toFifty);
    EXPECT_EQ(RankSegments::of(51), RankSegment::beyond);
    EXPECT_EQ(RankSegments::of(std::nullopt), RankSegment::notRanked);
    EXPECT_TRUE(RankSegments::holds(RankSegment::notRanked, std::nullopt));
    EXPECT_FALSE(RankSegments::holds(RankSegment::notRanked, 400));
    // The beyond band begins at 51, so a cap of 50 or less leaves it nothing to hold and four
    // bands remain.
    EXPECT_EQ(RankSegments::shown(250).size(), 5u);
    for (int64_t cap : {50, 30, 15})
        EXPECT_EQ(RankSegments::shown(cap).size(), 4u);
    EXPECT_EQ(RankSegments::fromRawValue("beyond"), RankSegment::beyond);
    EXPECT_EQ(RankSegments::fromRawValue("Beyond"), std::nullopt);
    // A band's title ends at the cap when the cap is lower than the band's own end: "11 to 30",
    // not "11 to 50". The texts are passed as lambdas so that they can be built once per language
    // instead of before the call.
    textcases::expectBothLanguages({
        {"to fifty on Google Play", [] { return RankSegments::title(RankSegment::toFifty, 30); }, "11 to 30",
         "11 à 30"},
        {"beyond", [] { return RankSegments::title(RankSegment::beyond, 250); }, "51 to 250", "51 à 250"},
        {"not in first", [] { return RankScaleModel::words(Reason::notInFirst, 250); },
         "no place in the first 250", "aucune place dans les 250 premiers"},
    });
}

// The rows go in as 5, 2, 9, 1 and come out as 9, 2, 5, 1. Rank puts 60 last, the keyword puts
// "agenda" before "notes" among the sevens, and the ID settles the two "notes" rows.
TEST(RankScaleTest, NeedlesSortByRankKeywordAndIDWithMoves) {
    RankScaleModel model =
        RankScaleModel::of(overviewOf({row(5, "notes", "us", ObservationStatus::measured(7), 3),
                                       row(2, "notes", "fr", ObservationStatus::measured(7), -2),
                                       row(9, "agenda", "us", ObservationStatus::measured(7)),
                                       row(1, "memo", "us", ObservationStatus::measured(60), -3)}),
                           std::nullopt);
    ASSERT_EQ(model.needles.size(), 4u);
    EXPECT_EQ(model.needles[0].phraseID, 9);
    EXPECT_EQ(model.needles[1].phraseID, 2);
    EXPECT_EQ(model.needles[2].phraseID, 5);
    EXPECT_EQ(model.needles[3].phraseID, 1);
    // The direction does not matter, the distance does: +3 and -3 are far, -2 is not, and a needle
    // without a known change has not moved far.
    EXPECT_TRUE(model.needles[2].movedFar());
    EXPECT_FALSE(model.needles[1].movedFar());
    EXPECT_TRUE(model.needles[3].movedFar());
    EXPECT_FALSE(model.needles[0].movedFar());
    // The expected order is not alphabetical, which would put "fr" first.
    EXPECT_EQ(model.countries, (std::vector<std::string>{"us", "fr"}));
    // The three needles at 7 fall in four to ten and the one at 60 in beyond. The top ten also
    // takes in the top three, which is empty here, so it is 0 + 3.
    EXPECT_EQ(model.counts.at(RankSegment::fourToTen), 3);
    EXPECT_EQ(model.counts.at(RankSegment::beyond), 1);
    EXPECT_EQ(model.topTen(), 3);
}

// None of the five rows is measured, so each one ends up unranked with a reason, including the two
// whose status was given a number.
TEST(RankScaleTest, CountryFilterAndReasons) {
    OverviewModel overview = overviewOf({row(1, "a", "us", ObservationStatus::suspect("canary")),
                                         row(2, "b", "us", ObservationStatus::corrected("x", 4)),
                                         row(3, "c", "us", ObservationStatus::suspect("canary", 2)),
                                         row(4, "d", "fr", ObservationStatus::failed(FailureReason::offline)),
                                         row(5, "e", "fr", std::nullopt)});
    RankScaleModel us = RankScaleModel::of(overview, std::string("us"));
    EXPECT_EQ(us.country, "us");
    // The reason with the higher count leads: rows 1 and 3 are suspect, row 2 is corrected.
    EXPECT_EQ(us.reasons,
              (std::vector<RankScaleModel::ReasonCount>{{Reason::suspect, 2}, {Reason::corrected, 1}}));
    // No row has the country "de", so the filter is dropped: the model reports no country and
    // covers all five rows instead of showing an empty scale.
    RankScaleModel unknown = RankScaleModel::of(overview, std::string("de"));
    EXPECT_EQ(unknown.country, std::nullopt);
    EXPECT_EQ(unknown.unranked.size(), 5u);
    // A failed check and a row with no status yet are told apart: the first was not measured, the
    // second is still being measured.
    EXPECT_EQ(unknown.unranked[3].reason, Reason::notMeasured);
    EXPECT_EQ(unknown.unranked[4].reason, Reason::measuring);
    RankScaleModel two =
        RankScaleModel::of(overviewOf({row(2, "b", "us", ObservationStatus::corrected("x")),
                                       row(1, "a", "us", ObservationStatus::suspect("canary"))}),
                           std::nullopt);
    // With one row each, neither keyword nor ID breaks the tie, as either would put the suspect
    // row "a" first.
    EXPECT_EQ(two.reasons,
              (std::vector<RankScaleModel::ReasonCount>{{Reason::corrected, 1}, {Reason::suspect, 1}}));
}

TEST(RankScaleTest, EmptyOverview) {
    RankScaleModel model = RankScaleModel::of(overviewOf({}, Store::googlePlay), std::nullopt);
    EXPECT_EQ(model.cap, 30);
    EXPECT_TRUE(model.countries.empty());
    EXPECT_TRUE(model.reasons.empty());
    // Each band shown for the cap has an entry even at zero, so at() works on it. With a cap of 30
    // there is no entry for beyond, and at() would throw for that band.
    EXPECT_EQ(model.counts, (std::map<RankSegment, int64_t>{{RankSegment::topThree, 0},
                                                            {RankSegment::fourToTen, 0},
                                                            {RankSegment::toFifty, 0},
                                                            {RankSegment::notRanked, 0}}));
    textcases::expectBothLanguages(
        {{"summary", [&] { return model.summary(); },
          "0 keywords: 0 in the top 10, 0 of them in the top 3; 0 ranked; 0 not ranked.",
          "0 mots : 0 dans le top 10, dont 0 dans le top 3 ; 0 classés ; 0 non classés."}});
}

}  // namespace
}  // namespace quorvel
