/*
 * Sends the five rank bands through their stored texts and back, then probes the band edges and
 * the missing rank.
 */
#include "QuorvelCore/ReadModels/RankSegment.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(RankSegment, ReadsExactlyItsStoredTexts) {
    for (RankSegment segment : {RankSegment::topThree, RankSegment::fourToTen, RankSegment::toFifty,
                                RankSegment::beyond, RankSegment::notRanked})
        EXPECT_EQ(RankSegments::fromRawValue(RankSegments::rawValue(segment)), segment);
    // Matching is case-sensitive, and an unknown text gives nullopt instead of some default band.
    EXPECT_EQ(RankSegments::fromRawValue("TopThree"), std::nullopt);
    EXPECT_EQ(RankSegments::fromRawValue(""), std::nullopt);
}

TEST(RankSegment, HoldsTheRanksOfItsBand) {
    EXPECT_TRUE(RankSegments::holds(RankSegment::topThree, 1));
    EXPECT_FALSE(RankSegments::holds(RankSegment::topThree, std::nullopt));
    EXPECT_TRUE(RankSegments::holds(RankSegment::fourToTen, 10));
    // Neighbouring bands share no rank: 10 ends four to ten, 11 starts to fifty, and 50 is not yet
    // beyond.
    EXPECT_FALSE(RankSegments::holds(RankSegment::toFifty, 10));
    EXPECT_TRUE(RankSegments::holds(RankSegment::toFifty, 11));
    EXPECT_FALSE(RankSegments::holds(RankSegment::beyond, 50));
    EXPECT_TRUE(RankSegments::holds(RankSegment::notRanked, std::nullopt));
}
