// Name words as keyword material: parts, length and little words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Competitors/TheirKeywords+Words.h"

using namespace quorvel;

namespace {

// A hyphen or apostrophe joins only between two letters: "Photo-Editor" stays whole, while the
// spaced hyphen before "Collage" cuts. The curly apostrophe counts like the straight one.
TEST(TheirKeywordsWords, PartsCutAtPunctuationAndSymbols) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(TheirKeywords::parts("Dreamy: Sleep & Meditation"), (Parts{"Dreamy", "Sleep", "Meditation"}));
    EXPECT_EQ(TheirKeywords::parts("Photo-Editor Pro - Collage"), (Parts{"Photo-Editor Pro", "Collage"}));
    EXPECT_EQ(TheirKeywords::parts("Don't Stop \u2014 Kid\u2019s Games!"),
              (Parts{"Don't Stop", "Kid\u2019s Games"}));
    // Each quote has a letter on one side only, so both cut. The single "n" stays, because parts
    // are not filtered by length.
    EXPECT_EQ(TheirKeywords::parts("Rock 'n' Roll"), (Parts{"Rock", "n", "Roll"}));
    EXPECT_EQ(TheirKeywords::parts("  ++  "), Parts{});
    EXPECT_EQ(TheirKeywords::parts("Caf\u00e9 \u2606 Bar"), (Parts{"Caf\u00e9", "Bar"}));
    // A decomposed letter before the hyphen is still a letter: the hyphen joins.
    EXPECT_EQ(TheirKeywords::parts("Cafe\u0301-Bar"), Parts{"Cafe\u0301-Bar"});
}

TEST(TheirKeywordsWords, LongEnoughAndLittleWords) {
    EXPECT_FALSE(TheirKeywords::isLongEnough("ab"));
    EXPECT_TRUE(TheirKeywords::isLongEnough("abc"));
    EXPECT_TRUE(TheirKeywords::isLongEnough("a1b"));
    // One letter and two marks: only letters and digits count, and characters, not bytes, since
    // this text has four bytes.
    EXPECT_FALSE(TheirKeywords::isLongEnough("\u00e9!!"));
    EXPECT_TRUE(TheirKeywords::isLongEnough("\u65e5\u672c"));  // two ideographs
    EXPECT_TRUE(TheirKeywords::isLongEnough("\u3072\u3089"));  // two kana
    EXPECT_FALSE(TheirKeywords::isLongEnough("\u65e5"));
    // The entries are stored without accents, so "für" has to be looked up as "fur".
    for (const char* word : {"and", "app", "pour", "fur", "das", "della", "seu"})
        EXPECT_TRUE(TheirKeywords::littleWords().count(word)) << word;
    EXPECT_FALSE(TheirKeywords::littleWords().count("photo"));
}

}  // namespace
