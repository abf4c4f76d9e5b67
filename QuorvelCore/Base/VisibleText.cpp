#include "QuorvelCore/Base/VisibleText.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <optional>
#include <utility>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/ValidUTF8.h"

namespace quorvel::VisibleText {

namespace {

constexpr UChar32 zeroWidthSpace = 0x200B;
constexpr UChar32 zeroWidthNonJoiner = 0x200C;
constexpr UChar32 zeroWidthJoiner = 0x200D;
constexpr UChar32 leftToRightMark = 0x200E;
constexpr UChar32 rightToLeftMark = 0x200F;
constexpr UChar32 arabicLetterMark = 0x061C;
constexpr UChar32 softHyphen = 0x00AD;
constexpr UChar32 graphemeJoiner = 0x034F;
constexpr UChar32 textPresentation = 0xFE0E;
constexpr UChar32 emojiPresentation = 0xFE0F;
constexpr UChar32 blackFlag = 0x1F3F4;
constexpr UChar32 cancelTag = 0xE007F;
constexpr UChar32 brailleBlank = 0x2800;
// A subdivision code is at most seven letters and digits ("gbsct" for Scotland).
constexpr int longestTagCode = 7;
// The most combining marks one character carries: the bound of Unicode's stream-safe text. A script's
// stacked marks stay well within it.
constexpr int mostMarks = 30;

bool isTag(UChar32 scalar) {
    return scalar >= 0xE0020 && scalar <= cancelTag;
}

// The tag letters and digits a flag's subdivision code is spelt with.
bool isTagCode(UChar32 scalar) {
    return (scalar >= 0xE0030 && scalar <= 0xE0039) || (scalar >= 0xE0061 && scalar <= 0xE007A);
}

bool isVariationSelector(UChar32 scalar) {
    return (scalar >= 0xFE00 && scalar <= 0xFE0F) || (scalar >= 0xE0100 && scalar <= 0xE01EF) ||
           (scalar >= 0x180B && scalar <= 0x180D) || scalar == 0x180F;
}

bool isHangulFiller(UChar32 scalar) {
    return scalar == 0x115F || scalar == 0x1160 || scalar == 0x3164 || scalar == 0xFFA0;
}

// A conjoining jamo that is drawn (not a filler): a filler beside one writes a lone vowel or consonant.
bool isDrawnJamo(UChar32 scalar) {
    const bool jamo = (scalar >= 0x1100 && scalar <= 0x11FF) || (scalar >= 0xA960 && scalar <= 0xA97F) ||
                      (scalar >= 0xD7B0 && scalar <= 0xD7FF);
    return jamo && !isHangulFiller(scalar);
}

bool isMark(UChar32 scalar) {
    switch (u_charType(scalar)) {
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_COMBINING_SPACING_MARK:
            return true;
        default:
            return false;
    }
}

// Whether the variation selector picks a form of the character before it: text or emoji style of an
// emoji, a form of an ideograph (the ideographic variation sequences), of a mathematical or other
// symbol, of a letter of the scripts whose standardized sequences it names, or of a Mongolian letter.
bool selects(UChar32 base, UChar32 selector) {
    if (selector == textPresentation || selector == emojiPresentation)
        return u_hasBinaryProperty(base, UCHAR_EMOJI);
    if (selector >= 0xE0100)
        return u_hasBinaryProperty(base, UCHAR_IDEOGRAPHIC);
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(base, &status);
    if (selector < 0xFE00)
        return script == USCRIPT_MONGOLIAN;
    const int8_t type = u_charType(base);
    return u_hasBinaryProperty(base, UCHAR_IDEOGRAPHIC) || type == U_MATH_SYMBOL || type == U_OTHER_SYMBOL ||
           script == USCRIPT_MYANMAR || script == USCRIPT_PHAGS_PA || script == USCRIPT_MANICHAEAN;
}

// What no one may write at all: an unassigned, private-use or surrogate code point, a noncharacter.
bool isUnwritten(UChar32 scalar) {
    switch (u_charType(scalar)) {
        case U_UNASSIGNED:
        case U_PRIVATE_USE_CHAR:
        case U_SURROGATE:
            return true;
        default:
            return u_hasBinaryProperty(scalar, UCHAR_NONCHARACTER_CODE_POINT);
    }
}

// Control, format and separator characters: none is drawn on its own.
bool isUnseen(UChar32 scalar) {
    switch (u_charType(scalar)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
            return true;
        default:
            return false;
    }
}

// The unseen characters a person types between two drawn ones, each a character of its own: a
// direction mark in right-to-left text, the zero-width space that parts the words of Thai and the
// other scripts written without spaces, the soft hyphen inside a word.
bool isTypedBreak(UChar32 scalar) {
    return scalar == leftToRightMark || scalar == rightToLeftMark || scalar == arabicLetterMark ||
           scalar == zeroWidthSpace || scalar == softHyphen;
}

// A letter written right to left (the direction marks are of that direction too, but are no letters).
bool isRightToLeft(UChar32 scalar) {
    if (!u_isalpha(scalar))
        return false;
    const UCharDirection direction = u_charDirection(scalar);
    return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

// A letter of a script written without spaces between its words (Thai, Lao, Khmer, Myanmar…).
bool isWrittenWithoutSpaces(UChar32 scalar) {
    return u_getIntPropertyValue(scalar, UCHAR_LINE_BREAK) == U_LB_COMPLEX_CONTEXT;
}

struct Grapheme {
    int32_t start;
    int32_t end;
};

// Whether one character as the user sees it is drawn, all of it, and whether it puts ink on the page
// (a blank does not). Every unseen character in it shapes it: a joiner between the letters of a word of
// Persian or an Indic script or between emoji, one variation selector right after a character it has a
// form for, one grapheme joiner, Hangul fillers beside a drawn jamo, a mark that joins the number after
// it, and tag letters that make a black flag a region's flag, ended by the cancel tag. Combining marks
// are bounded.
bool drawn(const icu::UnicodeString& text, const Grapheme& grapheme, bool& inked) {
    bool hasJamo = false;
    for (int32_t at = grapheme.start; at < grapheme.end; at = text.moveIndex32(at, 1))
        hasJamo = hasJamo || isDrawnJamo(text.char32At(at));
    UChar32 before = 0;      // the code point before this one in the character, or 0
    bool afterBase = false;  // `before` is a character that is drawn, not a mark or an unseen one
    int marks = 0;
    int tags = 0;
    bool ended = false;  // a cancel tag closed the tags: nothing more may follow
    for (int32_t at = grapheme.start; at < grapheme.end; at = text.moveIndex32(at, 1)) {
        const UChar32 scalar = text.char32At(at);
        const int32_t next = text.moveIndex32(at, 1);
        if (ended || isUnwritten(scalar))
            return false;
        const UChar32 previous = before;
        const bool previousIsBase = afterBase;
        before = scalar;
        afterBase = false;
        if (isTag(scalar)) {
            if (scalar == cancelTag) {
                if (tags == 0)
                    return false;
                tags = 0;
                ended = true;
                continue;
            }
            if ((tags == 0 && previous != blackFlag) || !isTagCode(scalar) || ++tags > longestTagCode)
                return false;
            continue;
        }
        if (tags > 0)
            return false;  // tags not ended by the cancel tag
        if (isVariationSelector(scalar)) {
            if (!previousIsBase || !selects(previous, scalar))
                return false;
            continue;
        }
        if (scalar == zeroWidthJoiner || scalar == zeroWidthNonJoiner) {
            if (previous == 0 || previous == zeroWidthJoiner || previous == zeroWidthNonJoiner)
                return false;
            continue;
        }
        if (scalar == graphemeJoiner) {
            if (previous == 0 || previous == graphemeJoiner)
                return false;
            continue;
        }
        if (isHangulFiller(scalar)) {
            if (!hasJamo)
                return false;
            continue;
        }
        if (isUnseen(scalar)) {
            // A mark that joins the number after it (the Arabic number sign) is drawn with it.
            if (!u_hasBinaryProperty(scalar, UCHAR_PREPENDED_CONCATENATION_MARK) || next >= grapheme.end)
                return false;
            continue;
        }
        if (u_hasBinaryProperty(scalar, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            return false;
        if (isMark(scalar)) {
            if (++marks > mostMarks)
                return false;
            continue;
        }
        afterBase = true;
        marks = 0;
        if (!u_isUWhiteSpace(scalar) && scalar != brailleBlank)
            inked = true;
    }
    return tags == 0;
}

// A character beside a typed break, as far as the break's place is concerned.
struct Neighbour {
    bool present = false;
    bool lineBreak = false;  // a line feed or a tab, where lines are allowed: no neighbour of the break
    bool unseen = false;     // drawn nowhere: no break may stand beside it
    UChar32 first = 0;       // its first code point
};

bool breakKept(UChar32 scalar, const Neighbour& before, const Neighbour& after, bool rightToLeft) {
    if ((before.present && before.unseen) || (after.present && after.unseen))
        return false;
    const bool between = before.present && !before.lineBreak && after.present && !after.lineBreak;
    if (scalar == zeroWidthSpace)
        return between && isWrittenWithoutSpaces(before.first) && isWrittenWithoutSpaces(after.first);
    if (scalar == softHyphen)
        return between && u_isalpha(before.first) && u_isalpha(after.first);
    return rightToLeft;
}

bool visible(std::string_view text, bool lines) {
    if (!isValidUTF8(text))
        return false;
    const icu::UnicodeString wide = unicode(text);
    bool rightToLeft = false;
    for (int32_t at = 0; at < wide.length() && !rightToLeft; at = wide.moveIndex32(at, 1))
        rightToLeft = isRightToLeft(wide.char32At(at));

    // A typed break is judged once the character after it is known.
    bool all = true;
    bool inked = false;
    Neighbour previous;
    std::optional<std::pair<UChar32, Neighbour>> waiting;  // a break and the character before it
    Graphemes::forEach(wide, [&](int32_t start, int32_t end) {
        const UChar32 scalar = wide.char32At(start);
        const bool alone = end == wide.moveIndex32(start, 1);
        Neighbour here;
        here.present = true;
        here.first = scalar;
        here.lineBreak = lines && alone && (scalar == u'\n' || scalar == u'\t');
        here.unseen = alone && !here.lineBreak && (isTypedBreak(scalar) || isUnseen(scalar));
        if (waiting && !breakKept(waiting->first, waiting->second, here, rightToLeft))
            all = false;
        waiting.reset();
        if (all && alone && isTypedBreak(scalar))
            waiting.emplace(scalar, previous);
        else if (all && !here.lineBreak)
            all = drawn(wide, Grapheme{start, end}, inked);
        previous = here;
        return all;
    });
    if (all && waiting && !breakKept(waiting->first, waiting->second, Neighbour{}, rightToLeft))
        all = false;
    return all && inked;
}

}  // namespace

bool isLine(std::string_view text) {
    return visible(text, false);
}

bool isLines(std::string_view text) {
    return visible(text, true);
}

bool isBlank(std::string_view text) {
    if (!isValidUTF8(text))
        return false;
    const icu::UnicodeString wide = unicode(text);
    for (int32_t at = 0; at < wide.length(); at = wide.moveIndex32(at, 1))
        if (!u_isUWhiteSpace(wide.char32At(at)))
            return false;
    return true;
}

}  // namespace quorvel::VisibleText
