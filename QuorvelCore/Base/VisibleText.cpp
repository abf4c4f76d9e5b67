#include "QuorvelCore/Base/VisibleText.h"

#include <unicode/uchar.h>
#include <unicode/uregion.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
constexpr UChar32 mongolianVowelSeparator = 0x180E;
constexpr UChar32 popDirectionalIsolate = 0x2069;
// A subdivision code is a region's two letters and one to three letters or digits ("gbsct").
constexpr size_t longestTagCode = 5;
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
// emoji, a form of an ideograph (the ideographic variation sequences, and the standardised ones of
// its compatibility forms), of a letter of the scripts whose standardised sequences it names, or of a
// Mongolian letter. No ordinary symbol ("+", "=", "°") has one.
bool selects(UChar32 base, UChar32 selector) {
    if (selector == textPresentation || selector == emojiPresentation)
        return u_hasBinaryProperty(base, UCHAR_EMOJI);
    if (selector >= 0xE0100)
        return u_hasBinaryProperty(base, UCHAR_IDEOGRAPHIC);
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(base, &status);
    if (selector < 0xFE00)
        return script == USCRIPT_MONGOLIAN;
    return u_hasBinaryProperty(base, UCHAR_IDEOGRAPHIC) || script == USCRIPT_MYANMAR ||
           script == USCRIPT_PHAGS_PA || script == USCRIPT_MANICHAEAN;
}

// A mark that combines with the character before it, drawn: not a variation selector nor the grapheme
// joiner, which are marks drawn nowhere.
bool isCombining(UChar32 scalar) {
    return isMark(scalar) && !isVariationSelector(scalar) && scalar != graphemeJoiner &&
           !u_hasBinaryProperty(scalar, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// A letter or mark of a script whose letters join or form conjuncts, so that a joiner beside it picks
// a form: the cursive scripts (Arabic, Syriac, N'Ko, Mongolian…: a joining type other than none or
// transparent) and the Indic ones (a syllabic category of their own).
bool joins(UChar32 scalar) {
    if (!u_isalpha(scalar) && !isMark(scalar))
        return false;
    switch (u_getIntPropertyValue(scalar, UCHAR_JOINING_TYPE)) {
        case U_JT_DUAL_JOINING:
        case U_JT_LEFT_JOINING:
        case U_JT_RIGHT_JOINING:
        case U_JT_JOIN_CAUSING:
            return true;
        default:
            break;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(scalar, &status);
    return script != USCRIPT_COMMON && script != USCRIPT_INHERITED &&
           u_getIntPropertyValue(scalar, UCHAR_INDIC_SYLLABIC_CATEGORY) != U_INSC_OTHER;
}

// Whether a joiner (or non-joiner) shapes what stands beside it: between the letters of a script that
// joins (its marks count with their letter), after a virama that it turns into a half form, or, a
// joiner, between two emoji of one sequence.
bool joinerKept(UChar32 joiner, UChar32 base, UChar32 previous, UChar32 following) {
    if (joiner == zeroWidthJoiner &&
        (u_hasBinaryProperty(base, UCHAR_EXTENDED_PICTOGRAPHIC) ||
         u_hasBinaryProperty(base, UCHAR_EMOJI_MODIFIER)) &&
        u_hasBinaryProperty(following, UCHAR_EXTENDED_PICTOGRAPHIC))
        return true;
    const bool before = joins(previous) || (isMark(previous) && joins(base));
    if (!before)
        return false;
    return joins(following) || (joins(previous) && u_getCombiningClass(previous) == 9);
}

// Whether the tag letters and digits after a black flag are a subdivision's code: a known region's two
// letters, then one to three letters or digits.
bool isSubdivisionCode(const std::string& code) {
    if (code.size() < 3 || code.size() > longestTagCode ||
        !std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])))
        return false;
    const char region[3] = {static_cast<char>(std::toupper(static_cast<unsigned char>(code[0]))),
                            static_cast<char>(std::toupper(static_cast<unsigned char>(code[1]))), '\0'};
    UErrorCode status = U_ZERO_ERROR;
    const URegion* known = uregion_getRegionFromCode(region, &status);
    return U_SUCCESS(status) && known != nullptr && uregion_getType(known) == URGN_TERRITORY;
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

bool isIsolate(UChar32 scalar) {
    return scalar >= 0x2066 && scalar <= popDirectionalIsolate;
}

// The unseen characters a person types between two drawn ones, each a character of its own: a
// direction mark in right-to-left text, and isolates around a part of it; the zero-width space that
// parts the words of Thai and the other scripts written without spaces; the soft hyphen inside a
// word; Mongolian's vowel separator; the braille blank between braille cells.
bool isTypedBreak(UChar32 scalar) {
    return scalar == leftToRightMark || scalar == rightToLeftMark || scalar == arabicLetterMark ||
           scalar == zeroWidthSpace || scalar == softHyphen || scalar == mongolianVowelSeparator ||
           scalar == brailleBlank || isIsolate(scalar);
}

bool isBrailleCell(UChar32 scalar) {
    return scalar > brailleBlank && scalar <= 0x28FF;
}

bool isMongolianLetter(UChar32 scalar) {
    UErrorCode status = U_ZERO_ERROR;
    return u_isalpha(scalar) && uscript_getScript(scalar, &status) == USCRIPT_MONGOLIAN;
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

// What the text holds so far, for the rules that count over all of it.
struct Counts {
    int ideographVariants = 0;  // variation selectors after ideographs
};

// An ideograph's variant is chosen once in a text: a name or a word may need one, and one after each
// ideograph would carry a hidden message.
constexpr int mostIdeographVariants = 1;

// Whether one character as the user sees it is drawn, all of it, and whether it puts ink on the page
// (a blank does not). Every unseen character in it shapes it: a joiner beside letters of a script that
// joins or between emoji, one variation selector right after a character it has a form for, a grapheme
// joiner between two marks, Hangul fillers beside a drawn jamo, a mark that joins the number after it,
// and the tag letters of a region's subdivision that make a black flag its flag, ended by the cancel
// tag. Combining marks are bounded.
bool drawn(const icu::UnicodeString& text, const Grapheme& grapheme, bool& inked, Counts& counts) {
    bool hasJamo = false;
    for (int32_t at = grapheme.start; at < grapheme.end; at = text.moveIndex32(at, 1))
        hasJamo = hasJamo || isDrawnJamo(text.char32At(at));
    UChar32 before = 0;      // the code point before this one in the character, or 0
    bool afterBase = false;  // `before` is a character that is drawn, not a mark or an unseen one
    UChar32 base = 0;        // the last character drawn on its own, that marks and joiners follow
    int marks = 0;
    std::string tags;    // the letters the tags spell
    bool ended = false;  // a cancel tag closed the tags: nothing more may follow
    for (int32_t at = grapheme.start; at < grapheme.end; at = text.moveIndex32(at, 1)) {
        const UChar32 scalar = text.char32At(at);
        const int32_t next = text.moveIndex32(at, 1);
        const UChar32 following = next < text.length() ? text.char32At(next) : 0;
        if (ended || isUnwritten(scalar))
            return false;
        const UChar32 previous = before;
        const bool previousIsBase = afterBase;
        before = scalar;
        afterBase = false;
        if (isTag(scalar)) {
            if (scalar == cancelTag) {
                if (!isSubdivisionCode(tags))
                    return false;
                tags.clear();
                ended = true;
                continue;
            }
            if ((tags.empty() && previous != blackFlag) || !isTagCode(scalar) ||
                tags.size() >= longestTagCode)
                return false;
            tags += static_cast<char>(scalar - 0xE0000);
            continue;
        }
        if (!tags.empty())
            return false;  // tags not ended by the cancel tag
        if (isVariationSelector(scalar)) {
            if (!previousIsBase || !selects(previous, scalar))
                return false;
            if (u_hasBinaryProperty(previous, UCHAR_IDEOGRAPHIC) && scalar != textPresentation &&
                scalar != emojiPresentation && ++counts.ideographVariants > mostIdeographVariants)
                return false;
            continue;
        }
        if (scalar == zeroWidthJoiner || scalar == zeroWidthNonJoiner) {
            if (previous == 0 || previous == zeroWidthJoiner || previous == zeroWidthNonJoiner ||
                !joinerKept(scalar, base, previous, following))
                return false;
            continue;
        }
        if (scalar == graphemeJoiner) {
            // It keeps two marks in the order written; anywhere else it only hides.
            if (!isCombining(previous) || next >= grapheme.end || !isCombining(following))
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
        // The braille blank stands only between braille cells, a character of its own.
        if (scalar == brailleBlank)
            return false;
        afterBase = true;
        base = scalar;
        marks = 0;
        if (!u_isUWhiteSpace(scalar))
            inked = true;
    }
    return tags.empty();
}

// A character beside a typed break, as far as the break's place is concerned.
struct Neighbour {
    bool present = false;
    bool lineBreak = false;  // a line feed or a tab, where lines are allowed: no neighbour of the break
    bool unseen = false;     // drawn nowhere: no break may stand beside it
    UChar32 first = 0;       // its first code point
};

// A letter, a digit or a space: what a word of a script without spaces may be parted from.
bool partsFrom(const Neighbour& side) {
    return u_isalpha(side.first) || u_isdigit(side.first) || u_isUWhiteSpace(side.first);
}

bool breakKept(UChar32 scalar, const Neighbour& before, const Neighbour& after, bool rightToLeft) {
    if ((before.present && before.unseen) || (after.present && after.unseen))
        return false;
    const bool between = before.present && !before.lineBreak && after.present && !after.lineBreak;
    if (scalar == zeroWidthSpace) {
        // Between two words of Thai (or Lao, Khmer…), or between one and a Latin word, digits or a space.
        const bool beforeWithout = isWrittenWithoutSpaces(before.first);
        const bool afterWithout = isWrittenWithoutSpaces(after.first);
        return between && ((beforeWithout && partsFrom(after)) || (afterWithout && partsFrom(before)));
    }
    if (scalar == softHyphen)
        return between && u_isalpha(before.first) && u_isalpha(after.first);
    if (scalar == mongolianVowelSeparator)
        return between && isMongolianLetter(before.first) && isMongolianLetter(after.first);
    if (scalar == brailleBlank)
        return between && isBrailleCell(before.first) && isBrailleCell(after.first);
    // An isolate opens on what follows it, and the closing one ends what precedes it.
    if (scalar == popDirectionalIsolate)
        return rightToLeft && before.present && !before.lineBreak;
    if (isIsolate(scalar))
        return rightToLeft && after.present && !after.lineBreak;
    return rightToLeft;
}

bool visible(std::string_view text, bool lines) {
    // Printable ASCII is drawn whole, and inked once it holds more than spaces: most of what is
    // checked (an import's million keywords) answers without ICU.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; }))
        return text.find_first_not_of(' ') != std::string_view::npos;
    if (!isValidUTF8(text))
        return false;
    const icu::UnicodeString wide = unicode(text);
    bool rightToLeft = false;
    for (int32_t at = 0; at < wide.length() && !rightToLeft; at = wide.moveIndex32(at, 1))
        rightToLeft = isRightToLeft(wide.char32At(at));

    // A typed break is judged once the character after it is known.
    bool all = true;
    bool inked = false;
    bool isolated = false;  // an isolate is open: its closing one must come before the line ends
    Counts counts;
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
        if (all && alone && isIsolate(scalar)) {
            // Isolates come in pairs, one pair at a time.
            all = isolated == (scalar == popDirectionalIsolate);
            isolated = !isolated;
        }
        if (all && here.lineBreak && isolated)
            all = false;
        if (all && alone && isTypedBreak(scalar))
            waiting.emplace(scalar, previous);
        else if (all && !here.lineBreak)
            all = drawn(wide, Grapheme{start, end}, inked, counts);
        previous = here;
        return all;
    });
    if (all && waiting && !breakKept(waiting->first, waiting->second, Neighbour{}, rightToLeft))
        all = false;
    return all && !isolated && inked;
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

std::string cut(std::string_view text, size_t limit) {
    const icu::UnicodeString wide = unicode(text);
    size_t characters = 0;
    int32_t end = 0;
    std::vector<int32_t> opened;  // where each isolate still open begins, outermost first
    Graphemes::forEach(wide, [&](int32_t start, int32_t stop) {
        if (characters == limit)
            return false;
        ++characters;
        const UChar32 scalar = wide.char32At(start);
        if (stop == wide.moveIndex32(start, 1) && isIsolate(scalar)) {
            if (scalar != popDirectionalIsolate)
                opened.push_back(start);
            else if (!opened.empty())
                opened.pop_back();
        }
        end = stop;
        return true;
    });
    if (end == wide.length())
        return std::string(text);
    if (!opened.empty())
        end = opened.front();
    // A direction mark goes with the letters after it, which the cut leaves out.
    const auto endsOnNothing = [](UChar32 scalar) {
        return u_isUWhiteSpace(scalar) || scalar == zeroWidthSpace || scalar == softHyphen ||
               scalar == leftToRightMark || scalar == rightToLeftMark || scalar == arabicLetterMark ||
               scalar == mongolianVowelSeparator || scalar == brailleBlank || scalar == zeroWidthJoiner ||
               scalar == zeroWidthNonJoiner || scalar == graphemeJoiner;
    };
    while (end > 0 && endsOnNothing(wide.char32At(wide.moveIndex32(end, -1))))
        end = wide.moveIndex32(end, -1);
    std::string kept;
    wide.tempSubString(0, end).toUTF8String(kept);
    return kept;
}

}  // namespace quorvel::VisibleText
