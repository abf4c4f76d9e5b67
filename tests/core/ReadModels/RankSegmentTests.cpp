#include "QuorvelCore/ReadModels/RankSegment.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(RankSegment, ReadsExactlyItsStoredTexts) {
    for (RankSegment segment : {RankSegment::topThree, RankSegment::fourToTen, RankSegment::toFifty,
                                RankSegment::beyond, RankSegment::notRanked})
        EXPECT_EQ(parseRankSegment(storedValue(segment)), segment);
    EXPECT_EQ(parseRankSegment("TopThree"), std::nullopt);
    EXPECT_EQ(parseRankSegment(""), std::nullopt);
}

TEST(RankSegment, HoldsTheRanksOfItsBand) {
    EXPECT_TRUE(holds(RankSegment::topThree, 1));
    EXPECT_FALSE(holds(RankSegment::topThree, std::nullopt));
    EXPECT_TRUE(holds(RankSegment::fourToTen, 10));
    EXPECT_FALSE(holds(RankSegment::toFifty, 10));
    EXPECT_TRUE(holds(RankSegment::toFifty, 11));
    EXPECT_FALSE(holds(RankSegment::beyond, 50));
    EXPECT_TRUE(holds(RankSegment::notRanked, std::nullopt));
}
