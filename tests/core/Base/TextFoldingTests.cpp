// The shared text helpers: trimming by each format's own blanks, splitting at a separator, the repair
// of ill-formed UTF-8, and folding for comparison.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"

using namespace quorvel;

TEST(Trimmed, TakesOffOnlyTheBlanksNamed) {
    struct Case {
        std::string text;
        std::string blanks;
        std::string trimmed;
    };
    const std::vector<Case> cases = {
        {" \t a b \r\n", " \t\n\r\v\f", "a b"},
        {" \t a b \r\n", " \t", "a b \r\n"},
        {"\v\f", " \t\n\r\v\f", ""},
        {"", " ", ""},
        {"\xC2\xA0"
         "a\xC2\xA0",
         " \t",
         "\xC2\xA0"
         "a\xC2\xA0"},  // a no-break space is no ASCII blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(trimmed(c.text, c.blanks), c.trimmed) << c.text;
    EXPECT_EQ(trimmed(" \n x \f"), "x");
}

TEST(Trimmed, HorizontallyTakesOffTabsAndSpaceSeparatorsOnly) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    const std::vector<Case> cases = {
        {"\t\xC2\xA0 Panda \xE2\x80\xAF", "Panda"},  // tab, no-break space, narrow no-break space
        {"\nPanda\n", "\nPanda\n"},                  // line breaks stay
        {" \xFF ", "\xFF"},                          // an ill-formed byte is no space
        {"\t \t", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trimmedHorizontally(c.text), c.trimmed) << c.text;
    EXPECT_EQ(trimmingWhitespace("\n\xC2\xA0 Panda\r\n"), "Panda");
}

TEST(RepairedUTF8, EachMaximalIllFormedSubpartBecomesOneReplacement) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string bytes;
        std::string repaired;
    };
    const std::vector<Case> cases = {
        {"plain ASCII text, long enough for the word-wide skip",
         "plain ASCII text, long enough for the word-wide skip"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"\xE2\x82", fffd},                               // a truncated sequence is one subpart
        {"\xE0\x80\x80", fffd + fffd + fffd},             // an overlong form: each byte
        {"\xED\xA0\x80", fffd + fffd + fffd},             // a surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // past U+10FFFF
        {"\xF0\x9F\x98\x80\xC3", "\xF0\x9F\x98\x80" + fffd},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repairedUTF8(c.bytes), c.repaired) << c.bytes;
        EXPECT_TRUE(isValidUTF8(repairedUTF8(c.bytes))) << c.bytes;
    }
}

TEST(NonEmptyPieces, SplitsAtTheSeparatorAndLeavesOutEmptyPieces) {
    struct Case {
        std::string text;
        char separator;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"", ' ', {}},
        {"notes", ' ', {"notes"}},
        {"daily  notes ", ' ', {"daily", "notes"}},
        {"/us/app/notes/id42/", '/', {"us", "app", "notes", "id42"}},
        {",,us,,fr,", ',', {"us", "fr"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nonEmptyPieces(c.text, c.separator), c.pieces) << c.text;
}

TEST(Composed, ASCIIStaysAsItIsAndDecomposedTextIsComposed) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"budget tracker 2", "budget tracker 2"},
        {"tab\tand \x7F", "tab\tand \x7F"},
        {"mare\xCC\x81"
         "e",
         "mar\xC3\xA9"
         "e"},  // e and a combining acute accent
        {"mar\xC3\xA9"
         "e",
         "mar\xC3\xA9"
         "e"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(composed(text), expected) << text;
}

TEST(Composed, OrderIsTheComposedFormsByteOrder) {
    struct Case {
        std::string a, b;
        int order;
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "a", -1},
        {"budget", "bugdet", -1},
        {"Zebra", "apple", -1},          // bytes, not letters
        {"zebra", "\u00e9cole", -1},     // an ASCII text against an accented one
        {"caf\u00e9", "cafe\u0301", 0},  // the same text composed and decomposed
        {"cafe\u0301s", "caf\u00e9", 1},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(composedOrder(test.a, test.b), test.order) << test.a << " / " << test.b;
        EXPECT_EQ(composedOrder(test.b, test.a), -test.order) << test.b << " / " << test.a;
        const std::string ca = composed(test.a), cb = composed(test.b);
        EXPECT_EQ(composedOrder(test.a, test.b), ca < cb ? -1 : (cb < ca ? 1 : 0)) << test.a;
    }
}

TEST(Folded, ASCIIFoldsAsTheWholeFoldingFoldsIt) {
    std::string everyASCII;
    for (int c = 0; c < 0x80; ++c)
        everyASCII += static_cast<char>(c);
    const std::string texts[] = {"", "Budget Tracker 2", "ALL CAPS", "tab\tand \x7F", everyASCII};
    // Followed by a letter that is not ASCII, the same text goes through the normalisers and the
    // case folding: the acute accent is left out, the e folds on its own.
    for (const std::string& text : texts)
        EXPECT_EQ(folded(text) + "e", folded(text + "\xC3\x89")) << text;
    EXPECT_EQ(folded("Budget Tracker 2"), "budget tracker 2");

    const std::pair<std::string, std::string> beyond[] = {
        {"Caf\xC3\xA9", "cafe"},  // a precomposed accent
        {"Stra\xC3\x9F"
         "e",
         "strasse"},  // sharp s folds to ss
        {"\xEF\xBC\xA2\xEF\xBD\x95\xEF\xBD\x84\xEF\xBD\x87\xEF\xBD\x85\xEF\xBD\x94", "budget"},  // full width
        {"\xE2\x84\xAA"
         "m",
         "km"},  // the Kelvin sign
    };
    for (const auto& [text, expected] : beyond)
        EXPECT_EQ(folded(text), expected) << text;
}
