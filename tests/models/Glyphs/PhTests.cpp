/*
 * Checks the glyph enum against the font's code points in both directions, from glyph to number
 * and back. The first test walks the whole case list for range, round trip and uniqueness; the
 * others pin chosen code points, the older names, and numbers that belong to no glyph. Nothing is
 * shared between the tests, so they can run in any order.
 */
#include "QuorvelModels/Glyphs/Ph.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>

namespace quorvel {
namespace {

// The list doesn't follow the code points: acorn, the first, is 0xEB9A and youtubeLogo, the last,
// is 0xE4FC. The lowest and highest codes are therefore taken from the sorted set.
TEST(Ph, TheTableIsTheFontsCharacterMap) {
    auto all = Phs::allCases();
    // The page's release of the font (2.1.2) has 1,512 icons besides its 18 older names.
    EXPECT_EQ(all.size(), 1512u);
    EXPECT_EQ(all.front(), Ph::acorn);
    EXPECT_EQ(all.back(), Ph::youtubeLogo);
    std::set<uint32_t> distinct;
    for (Ph glyph : all) {
        EXPECT_GE(rawValue(glyph), 0xE000u);
        EXPECT_LE(rawValue(glyph), 0xEE82u);
        EXPECT_EQ(Phs::fromRawValue(rawValue(glyph)), glyph);
        distinct.insert(rawValue(glyph));
    }
    // Equal sizes mean no two cases share a code point, without which the way back from a number
    // would be ambiguous.
    EXPECT_EQ(distinct.size(), all.size());
    EXPECT_EQ(*distinct.begin(), rawValue(Ph::pulse));
    EXPECT_EQ(*distinct.rbegin(), rawValue(Ph::handDeposit));
}

TEST(Ph, CheckRowsAndTheGlyphsOfTheChrome) {
    // Written out as numbers, so a glyph that moved to another valid code point still fails here.
    const std::pair<Ph, uint32_t> rows[] = {
        {Ph::acorn, 0xEB9A},           {Ph::youtubeLogo, 0xE4FC},  {Ph::pulse, 0xE000},
        {Ph::handDeposit, 0xEE82},     {Ph::caretLeft, 0xE138},    {Ph::caretDown, 0xE136},
        {Ph::arrowsClockwise, 0xE094}, {Ph::appStoreLogo, 0xE974}, {Ph::googlePlayLogo, 0xE294},
        {Ph::magnifyingGlass, 0xE30C}, {Ph::caretUpDown, 0xE140},  {Ph::export_, 0xEAF0},
        {Ph::gauge, 0xE628},
    };
    for (auto [glyph, code] : rows)
        EXPECT_EQ(rawValue(glyph), code);
}

// An older name is a second enumerator with the same value, so it compares equal to the current
// one and adds nothing to the case list.
TEST(Ph, OlderNamesAreTheSameGlyphAndNotCases) {
    const std::pair<Ph, Ph> shortcuts[] = {
        {Ph::activity, Ph::pulse},
        {Ph::archiveBox, Ph::boxArrowDown},
        {Ph::archiveTray, Ph::trayArrowDown},
        {Ph::caduceus, Ph::asclepius},
        {Ph::circleWavy, Ph::seal},
        {Ph::circleWavyCheck, Ph::sealCheck},
        {Ph::circleWavyQuestion, Ph::sealQuestion},
        {Ph::circleWavyWarning, Ph::sealWarning},
        {Ph::fileDotted, Ph::fileDashed},
        {Ph::fileSearch, Ph::fileMagnifyingGlass},
        {Ph::folderDotted, Ph::folderDashed},
        {Ph::folderNotch, Ph::folder},
        {Ph::folderNotchMinus, Ph::folderMinus},
        {Ph::folderNotchOpen, Ph::folderOpen},
        {Ph::folderNotchPlus, Ph::folderPlus},
        {Ph::folderSimpleDotted, Ph::folderSimpleDashed},
        {Ph::lemniscate, Ph::infinity},
        {Ph::textBolder, Ph::textB},
    };
    for (auto [shortcut, glyph] : shortcuts)
        EXPECT_EQ(shortcut, glyph);
    EXPECT_EQ(rawValue(Ph::activity), 57344u);
    EXPECT_EQ(std::count(Phs::allCases().begin(), Phs::allCases().end(), Ph::pulse), 1);
}

TEST(Ph, ACodePointOfNoGlyphIsNone) {
    EXPECT_EQ(Phs::fromRawValue(0xE000), Ph::pulse);
    // 0xE001 lies inside the range yet has no glyph, so a check of the bounds alone would not do.
    // 0xEE83 is one past the highest.
    EXPECT_FALSE(Phs::fromRawValue(0xE001));
    EXPECT_FALSE(Phs::fromRawValue(0));
    EXPECT_FALSE(Phs::fromRawValue(0xEE83));
}

}  // namespace
}  // namespace quorvel
