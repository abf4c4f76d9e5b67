/*
 * Tests how a web chart is compared with the native one: the web ids are looked up in the top of
 * the native list, and the two agree when enough of them stand there in the same order. The order
 * is measured by the longest increasing run, which is tested first on its own, by fixed cases and
 * against a slower reference method. The later tests then vary the ids, the depth and the required
 * share.
 */
#include "QuorvelCore/AppStore/CrossCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace quorvel;

namespace {

// "1", "2", ... "n".
std::vector<std::string> ids(int from, int to) {
    // Both ends are included, so ids(45, 54) holds ten entries.
    std::vector<std::string> list;
    for (int i = from; i <= to; ++i)
        list.push_back(std::to_string(i));
    return list;
}

// Web lists may have absent entries, so agrees takes optionals. This wraps a list that has none.
std::vector<std::optional<std::string>> present(const std::vector<std::string>& list) {
    return {list.begin(), list.end()};
}

// The pairwise definition, to hold the faster method to.
int64_t pairwiseRun(const std::vector<int64_t>& values) {
    // best[i] is the length of the longest strictly increasing run that ends at i, and at least 1
    // for the value alone. For 3, 1, 2, 0, 4 it becomes 1, 1, 2, 1, 3, so the answer is 3.
    std::vector<int64_t> best(values.size(), 1);
    int64_t longest = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (values[j] < values[i])
                best[i] = std::max(best[i], best[j] + 1);
        }
        longest = std::max(longest, best[i]);
    }
    return longest;
}

}  // namespace

TEST(CrossCheck, LongestIncreasingRun) {
    const std::pair<std::vector<int64_t>, int64_t> cases[] = {
        {{}, 0},           {{7}, 1},
        {{3, 3, 3}, 1},                           // equal values never increase
        {{5, 4, 3, 2}, 1},                        // no increase at all
        {{1, 2, 3, 4}, 4}, {{3, 1, 2, 0, 4}, 3},  // 1, 2, 4: not contiguous
        {{1, 2, 2, 3}, 3}, {{0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15}, 6},
    };
    for (const auto& [values, expected] : cases)
        EXPECT_EQ(CrossCheck::longestIncreasingRun(values), expected) << ::testing::PrintToString(values);
}

TEST(CrossCheck, LongestIncreasingRunMatchesThePairwiseDefinition) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20260101);
    // Only 13 different values for up to 30 places, so repeats are common and the strict
    // comparison is put to the test. Length 0 covers the empty list.
    std::uniform_int_distribution<int64_t> value(0, 12);
    std::uniform_int_distribution<size_t> length(0, 30);
    for (int round = 0; round < 300; ++round) {
        std::vector<int64_t> values(length(random));
        for (int64_t& v : values)
            v = value(random);
        ASSERT_EQ(CrossCheck::longestIncreasingRun(values), pairwiseRun(values))
            << ::testing::PrintToString(values);
    }
}

TEST(CrossCheck, Agreement) {
    const std::vector<std::string> native = ids(1, 60);
    auto swapped = ids(1, 10);
    std::swap(swapped[2], swapped[5]);
    auto reversed = ids(1, 10);
    std::reverse(reversed.begin(), reversed.end());
    auto twoForeign = ids(1, 8);
    twoForeign.insert(twoForeign.begin() + 3, "x1");
    twoForeign.push_back("x2");
    auto threeForeign = ids(1, 7);
    threeForeign.insert(threeForeign.end(), {"x1", "x2", "x3"});
    auto withGaps = present(ids(1, 10));
    // Five absent entries at place 2 leave ten readable ids out of fifteen entries, and only the
    // ten are weighed.
    withGaps.insert(withGaps.begin() + 2, 5, std::nullopt);
    auto fiveWithGaps = present(ids(1, 5));
    fiveWithGaps.insert(fiveWithGaps.end(), 4, std::nullopt);
    auto beyondDepth = ids(45, 54);  // six of them lie past the native top 50

    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> web;
        bool agrees;
    };
    const Case cases[] = {
        {"same order", present(ids(1, 10)), true},
        {"two of ten swapped: a run of 9, 8 needed", present(swapped), true},
        {"reversed", present(reversed), false},
        {"two ids unknown to the native list: 8 of 10", present(twoForeign), true},
        {"three ids unknown to the native list: 7 of 10", present(threeForeign), false},
        {"absent entries do not count", withGaps, true},
        {"five readable ids never agree", fiveWithGaps, false},
        {"six readable ids are enough", present(ids(1, 6)), true},
        {"ids beyond depth 50 are not found", present(beyondDepth), false},
        {"empty web list", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrossCheck::agrees(native, c.web, CrossCheck::checkDepth, CrossCheck::checkShare), c.agrees)
            << c.what;
}

TEST(CrossCheck, NativeRepeatsTakeTheirFirstPlace) {
    // "3" sits at place 0 first; the later copy does not put the web order back in line.
    std::vector<std::string> native = {"3", "1", "2", "3", "4", "5", "6"};
    // The web ids stand at native places 1, 2, 0, 4, 5, 6. The longest run, 1, 2, 4, 5, 6, has
    // five of the six that share 1.0 needs. Counting the later "3" at place 3 would give all six.
    EXPECT_FALSE(CrossCheck::agrees(native, present(ids(1, 6)), 50, 1.0));
    EXPECT_TRUE(CrossCheck::agrees(native, present({"3", "1", "2", "4", "5", "6"}), 50, 1.0));
}

TEST(CrossCheck, DepthBoundsTheNativeList) {
    const auto web = present(ids(1, 10));
    EXPECT_TRUE(CrossCheck::agrees(ids(1, 10), web, 500, 0.75)) << "depth beyond the list";
    // Depth 8 finds 8 of the 10 web ids, just the ceil(7.5) = 8 needed. Depth 7 finds one too few.
    EXPECT_TRUE(CrossCheck::agrees(ids(1, 10), web, 8, 0.75));
    EXPECT_FALSE(CrossCheck::agrees(ids(1, 10), web, 7, 0.75));
    EXPECT_FALSE(CrossCheck::agrees(ids(1, 10), web, 0, 0.75));
    // A negative depth finds nothing, like 0. It does not mean the whole list.
    EXPECT_FALSE(CrossCheck::agrees(ids(1, 10), web, -1, 0.75));
}

TEST(CrossCheck, NeededRunIsRoundedUp) {
    // 7 web ids at share 0.75 need ceil(5.25) = 6 in order.
    const auto web = present(ids(1, 7));
    EXPECT_TRUE(CrossCheck::agrees({"1", "2", "3", "4", "5", "6"}, web, 50, 0.75));
    // A run of 5 would pass if 5.25 were rounded down.
    EXPECT_FALSE(CrossCheck::agrees({"1", "2", "3", "4", "5"}, web, 50, 0.75));
}
