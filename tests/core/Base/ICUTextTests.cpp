/*
 * Checks that utf8Scalars cuts a text into code points with their byte ranges, and that codePoints
 * gives the same values without the ranges.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "QuorvelCore/Base/ICUText.h"

namespace quorvel {
namespace ICUTextTests {

TEST(ICUTextTests, ScalarsSpanTheirBytesAndAnIllFormedSubpartReadsAsOneReplacement) {
    // "a", "é" (two bytes), a lone continuation byte, then "€" (three bytes).
    const std::string text = "a\xC3\xA9\x80\xE2\x82\xAC";
    const std::vector<UTF8Scalar> scalars = utf8Scalars(text);
    // Fatal, because the loop below indexes scalars by the length of expected.
    ASSERT_EQ(scalars.size(), 4u);
    // Ranges are half open and leave no gaps: the lone 0x80 takes {3, 4}, so "€" starts at 4.
    const std::vector<std::tuple<size_t, size_t, UChar32>> expected = {
        {0, 1, U'a'}, {1, 3, 0xE9}, {3, 4, 0xFFFD}, {4, 7, 0x20AC}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(scalars[i].start, std::get<0>(expected[i])) << i;
        EXPECT_EQ(scalars[i].end, std::get<1>(expected[i])) << i;
        EXPECT_EQ(scalars[i].value, std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(codePoints(text), (std::vector<UChar32>{U'a', 0xE9, 0xFFFD, 0x20AC}));
    EXPECT_TRUE(utf8Scalars("").empty());
}

}  // namespace ICUTextTests
}  // namespace quorvel
