#include "QuorvelCore/Base/VisibleText.h"

#include <unicode/uchar.h>

#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/ICUText.h"

namespace quorvel::VisibleText {

namespace {

constexpr UChar32 zeroWidthNonJoiner = 0x200C;
constexpr UChar32 zeroWidthJoiner = 0x200D;
constexpr UChar32 emojiPresentation = 0xFE0F;
constexpr UChar32 cancelTag = 0xE007F;
// A subdivision code is at most seven letters and digits ("gbsct" for Scotland).
constexpr int longestTagCode = 7;

bool isTag(UChar32 scalar) {
    return scalar >= 0xE0020 && scalar <= cancelTag;
}

// The tag letters and digits a flag's subdivision code is spelt with.
bool isTagCode(UChar32 scalar) {
    return (scalar >= 0xE0030 && scalar <= 0xE0039) || (scalar >= 0xE0061 && scalar <= 0xE007A);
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

// Whether one character as the user sees it is drawn, all of it: it holds something drawn (not only
// fillers or variation selectors), and the unseen characters in it are the ones that shape it. The
// joiners shape emoji and words of Persian and Indic scripts; tag characters only make a flag of the
// emoji before them, ended by the cancel tag, never a hidden text after a letter.
bool drawn(const icu::UnicodeString& text, int32_t start, int32_t end) {
    bool shown = false;
    UChar32 before = 0;  // the code point before the tags that follow, or 0
    int tags = 0;
    bool ended = false;  // a cancel tag closed the tags: nothing more may follow
    for (int32_t at = start; at < end; at = text.moveIndex32(at, 1)) {
        const UChar32 scalar = text.char32At(at);
        if (ended)
            return false;
        if (isTag(scalar)) {
            const bool base =
                u_hasBinaryProperty(before, UCHAR_EXTENDED_PICTOGRAPHIC) || before == emojiPresentation;
            if (scalar == cancelTag) {
                if (tags == 0)
                    return false;
                tags = 0;
                ended = true;
                continue;
            }
            if ((tags == 0 && !base) || !isTagCode(scalar) || ++tags > longestTagCode)
                return false;
            continue;
        }
        if (tags > 0)
            return false;  // tags not ended by the cancel tag
        before = scalar;
        if (scalar == zeroWidthJoiner || scalar == zeroWidthNonJoiner)
            continue;
        if (isUnseen(scalar)) {
            // A mark that joins the number after it (the Arabic number sign) is drawn with it.
            if (!u_hasBinaryProperty(scalar, UCHAR_PREPENDED_CONCATENATION_MARK))
                return false;
            continue;
        }
        if (!u_hasBinaryProperty(scalar, UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            shown = true;
    }
    return shown && tags == 0;
}

bool visible(std::string_view text, bool lines) {
    const icu::UnicodeString wide = unicode(text);
    bool all = true;
    Graphemes::forEach(wide, [&](int32_t start, int32_t end) {
        if (lines && end == start + 1 && (wide[start] == u'\n' || wide[start] == u'\t'))
            return true;
        all = drawn(wide, start, end);
        return all;
    });
    return all;
}

}  // namespace

bool isLine(std::string_view text) {
    return visible(text, false);
}

bool isLines(std::string_view text) {
    return visible(text, true);
}

}  // namespace quorvel::VisibleText
