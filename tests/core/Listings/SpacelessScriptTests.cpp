// The test of a script written without spaces: each of its seven ranges, bounds included, and the
// scalars just outside them.
#include <gtest/gtest.h>

#include <string>

#include <unicode/unistr.h>

#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Listings/SpacelessScript.h"

namespace SpacelessScriptTests {

using namespace quorvel;

// Builds one-scalar UTF-8 strings to probe the edges of the ranges, then tries whole words, where
// a single matching scalar decides the answer.
std::string scalar(UChar32 c) {
    return utf8(icu::UnicodeString(c));
}

TEST(SpacelessScript, EachRangeHoldsItsBoundsAndNothingNextToThem) {
    const std::pair<UChar32, UChar32> ranges[] = {{0x1100, 0x11FF}, {0x3040, 0x30FF}, {0x3400, 0x4DBF},
                                                  {0x4E00, 0x9FFF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF},
                                                  {0xFF66, 0xFF9F}};
    // A probe just outside one range must miss the other six too, which holds because no two
    // ranges touch: 0x4DBF and 0x4E00 leave 0x4DC0 to 0x4DFF between them.
    for (const auto& [first, last] : ranges) {
        SCOPED_TRACE(::testing::Message() << std::hex << first << "-" << last);
        EXPECT_TRUE(inSpacelessScript(scalar(first)));
        EXPECT_TRUE(inSpacelessScript(scalar(last)));
        EXPECT_FALSE(inSpacelessScript(scalar(first - 1)));
        EXPECT_FALSE(inSpacelessScript(scalar(last + 1)));
    }
}

// Another alphabet alone is not enough: Cyrillic fails just as accented Latin does, and empty text
// holds no scalar to match.
TEST(SpacelessScript, OneScalarInSuchAScriptIsEnough) {
    EXPECT_TRUE(inSpacelessScript("photo写真"));
    EXPECT_TRUE(inSpacelessScript("카메라"));
    EXPECT_FALSE(inSpacelessScript("café"));
    EXPECT_FALSE(inSpacelessScript("фото"));
    EXPECT_FALSE(inSpacelessScript(""));
}

}  // namespace SpacelessScriptTests
