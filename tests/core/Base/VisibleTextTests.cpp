// A text from outside holds only what is drawn: a character that shapes a drawn one (a flag's tags, a
// joiner, a keycap, a variation selector) stays, one that is drawn nowhere is refused.
#include <gtest/gtest.h>

#include <string>

#include "QuorvelCore/Base/VisibleText.h"
#include "support/HiddenTextCases.h"

using namespace quorvel;

TEST(VisibleText, ACharacterIsRefusedOnlyWhereItIsNotPartOfADrawnOne) {
    for (const quorvel::testing::HiddenTextCase& c : quorvel::testing::hiddenTextCases()) {
        EXPECT_EQ(VisibleText::isLine(c.text), c.drawn) << c.what;
        EXPECT_EQ(VisibleText::isLines(c.text), c.drawn) << c.what;
    }
}

// A text of nothing but blanks is nothing given: the callers that take none (no label, a note
// removed) tell it from a text with something drawn in it.
TEST(VisibleText, OnlyBlanksAreNothingGiven) {
    for (const char* text : {"", " ", " \u00A0\u3000\t\n"})
        EXPECT_TRUE(VisibleText::isBlank(text)) << text;
    for (const char* text : {"a", " \u2800", "\u200B", " \u200F ", "\xC3"})
        EXPECT_FALSE(VisibleText::isBlank(text)) << text;
}

TEST(VisibleText, LinesTakeLineFeedsAndTabsAndALineTakesNeither) {
    const struct Case {
        const char* what;
        std::string text;
        bool line;
        bool lines;
    } cases[] = {
        {"plain words", "pocket light meter", true, true},
        {"an empty text", "", false, false},
        {"only blanks", " \u00A0\u3000 ", false, false},
        {"only spaces", "   ", false, false},
        {"signs and digits", "#1 !?", true, true},
        {"a delete", "del\x7f", false, false},
        {"only line feeds and tabs", "\n\t\n", false, false},
        {"invalid UTF-8", "caf\xC3", false, false},
        {"a surrogate written in UTF-8", "caf\xED\xA0\x80", false, false},
        {"an overlong encoding", "caf\xC1\xA9", false, false},
        {"a direction mark at the start of a line", "note\n\u200F\u05E9\u05DC\u05D5\u05DD", false, true},
        {"a line feed", "Budget\nplanner", false, true},
        {"a tab", "two\tcolumns", false, true},
        {"a carriage return", "one\r\ntwo", false, false},
        {"an escape", "esc\x1b[31mred", false, false},
        {"a zero-width space", "zero\u200Bwidth", false, false},
        {"a line separator", "line\u2028sep", false, false},
        {"a byte order mark", "\uFEFFlight", false, false},
        {"a Hangul filler alone", "name \u3164", false, false},
        {"a variation selector alone", "\uFE0F", false, false},
        {"a joiner alone", "\u200D", false, false},
        {"a word spelt with a joiner", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645", true, true},
        {"tags not ended", "\U0001F3F4\U000E0067\U000E0062 x", false, false},
        {"tags past a subdivision code",
         "\U0001F3F4\U000E0061\U000E0061\U000E0061\U000E0061\U000E0061"
         "\U000E0061\U000E0061\U000E0061\U000E007F",
         false, false},
        {"the Arabic number sign", "\u0600\u0661\u0662", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VisibleText::isLine(c.text), c.line) << c.what;
        EXPECT_EQ(VisibleText::isLines(c.text), c.lines) << c.what;
    }
}

// A text kept to a length is cut between characters, before an isolate it would leave open, and without
// what would end it standing beside nothing; what the cut cannot mend is left to the check.
TEST(VisibleText, ACutEndsBetweenCharactersAndLeavesNoIsolateOpen) {
    const struct Case {
        const char* what;
        std::string text;
        size_t limit;
        std::string kept;
        bool line;  // what is kept reads as a line
    } cases[] = {
        {"within the limit", "pocket\u00AD", 7, "pocket\u00AD", false},
        {"a family stays whole", "ab\U0001F468\u200D\U0001F469\u200D\U0001F467cd", 3,
         "ab\U0001F468\u200D\U0001F469\u200D\U0001F467", true},
        {"an isolate whose closing one is cut off", "\u05E9\u05DC\u05D5\u05DD \u2066iOS 17\u2069", 9,
         "\u05E9\u05DC\u05D5\u05DD", true},
        {"an isolate closed within the limit", "\u05E9\u05DC \u2066iOS\u2069 17", 8,
         "\u05E9\u05DC \u2066iOS\u2069", true},
        {"an isolate within an isolate, the outer one cut open",
         "ab \u2067\u05E9 \u2066iOS\u2069 \u05DC\u2069", 11, "ab", true},
        {"a soft hyphen left at the end", "Schiff\u00ADfahrt", 7, "Schiff", true},
        {"a zero-width space left at the end", "\u0E20\u0E32\u0E29\u0E32\u200B\u0E44\u0E17\u0E22", 5,
         "\u0E20\u0E32\u0E29\u0E32", true},
        {"a joiner left at the end", "\u0645\u06CC\u200C\u062E\u0648", 2, "\u0645\u06CC", true},
        {"white space left at the end", "light meter", 6, "light", true},
        // A direction mark left at the end goes as the other unseen marks do, the letters before it kept.
        {"a right-to-left mark left at the end",
         "q34 aaaaaaaaaaaaaaaaaaaaaaaaaab\u200F\u05E9\u05DC\u05D5\u05DD", 32,
         "q34 aaaaaaaaaaaaaaaaaaaaaaaaaab", true},
        {"a left-to-right mark left at the end",
         "q34 aaaaaaaaaaaaaaaaaaaaaaaaaab\u200E\u05E9\u05DC\u05D5\u05DD", 32,
         "q34 aaaaaaaaaaaaaaaaaaaaaaaaaab", true},
        {"an Arabic letter mark left at the end",
         "q34 aaaaaaaaaaaaaaaaaaaaaaaaaab\u061C\u0633\u0644\u0627\u0645", 32,
         "q34 aaaaaaaaaaaaaaaaaaaaaaaaaab", true},
        {"marks and a blank left at the end", "budget \u200F\u200E\u05E9\u05DC", 9, "budget", true},
        {"a mark before right-to-left letters that stay", "\u05E9\u05DC\u200F\u05D5\u05DD abc", 5,
         "\u05E9\u05DC\u200F\u05D5\u05DD", true},
        // Inside what is kept, a mark whose right-to-left letters are cut off is left to the check.
        {"a direction mark inside, its right-to-left letters cut off", "ab\u200Fcd\u05E9\u05DC", 4,
         "ab\u200Fc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string kept = VisibleText::cut(c.text, c.limit);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(VisibleText::isLine(kept), c.line);
    }
}
