/*
 * Checks which rows a filter lets through, given a rank or the lack of one, and when two filters
 * count as different.
 */
#include "QuorvelModels/Shared/KeywordFilter.h"

#include <gtest/gtest.h>

using namespace quorvel;

// The ranks sit on the edges of the ranges: 10 passes the top ten and 11 does not, 3 and 4 part
// the first two segments, and 50 and 51 the last two. A missing rank fails topTen() and ranked().
TEST(KeywordFilter, LetsRowsThroughByTheirRank) {
    struct Case {
        KeywordFilter filter;
        std::optional<int64_t> rank;
        bool passes;
    };
    const Case cases[] = {
        {KeywordFilter::all(), std::nullopt, true},
        {KeywordFilter::topTen(), 10, true},
        {KeywordFilter::topTen(), 11, false},
        {KeywordFilter::topTen(), std::nullopt, false},
        {KeywordFilter::ranked(), 200, true},
        {KeywordFilter::ranked(), std::nullopt, false},
        {KeywordFilter::notRanked(), std::nullopt, true},
        {KeywordFilter::segment(RankSegment::topThree), 3, true},
        {KeywordFilter::segment(RankSegment::topThree), 4, false},
        {KeywordFilter::segment(RankSegment::fourToTen), 4, true},
        {KeywordFilter::segment(RankSegment::toFifty), 50, true},
        {KeywordFilter::segment(RankSegment::beyond), 51, true},
        {KeywordFilter::segment(RankSegment::notRanked), std::nullopt, true},
        {KeywordFilter::segment(RankSegment::notRanked), 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filter.passes(c.rank), c.passes) << static_cast<int>(c.filter.kind);
    // Both let a missing rank through, yet they differ: equality looks at how a filter was made,
    // not just at the rows it passes.
    EXPECT_NE(KeywordFilter::notRanked(), KeywordFilter::segment(RankSegment::notRanked));
    EXPECT_NE(KeywordFilter::segment(RankSegment::beyond), KeywordFilter::segment(RankSegment::toFifty));
}
