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

TEST(VisibleText, LinesTakeLineFeedsAndTabsAndALineTakesNeither) {
    const struct Case {
        const char* what;
        std::string text;
        bool line;
        bool lines;
    } cases[] = {
        {"plain words", "pocket light meter", true, true},
        {"an empty text", "", true, true},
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
