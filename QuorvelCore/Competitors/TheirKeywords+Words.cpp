/*
 * Decodes the text into code points and judges each by its Unicode general category, so no script
 * or language needs to be known beforehand. Cutting works on the decoded list but slices the
 * original bytes, so pieces keep their case and accents. The length test and the word set are
 * separate filters that a caller applies to the pieces afterwards. The only state is the word set,
 * built on first use and then shared read-only.
 */
#include "QuorvelCore/Competitors/TheirKeywords+Words.h"

#include <unicode/uchar.h>

#include "QuorvelCore/Base/ICUText.h"
#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::TheirKeywords {

bool isPunctuationOrSymbol(UChar32 c) {
    return (U_GET_GC_MASK(c) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
}

namespace {

bool isLetter(UChar32 c) {
    return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0;
}

bool isMark(UChar32 c) {
    return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

// The base character of the grapheme that ends just before `i`: combining marks after a letter
// (a decomposed "é") still leave a letter before the joiner.
UChar32 baseBefore(const std::vector<UTF8Scalar>& list, size_t i) {
    // Needs `i` above 0, or the subtraction wraps around; the caller tests that first. If nothing
    // but marks precede, the mark at index 0 is returned, which is not a letter.
    size_t at = i - 1;
    while (at > 0 && isMark(list[at].value))
        --at;
    return list[at].value;
}

bool joinsWords(UChar32 c) {
    return c == U'\'' || c == U'\u2019' || c == U'-';
}

void keep(std::vector<std::string>& parts, std::string_view piece) {
    std::string part = trimmingWhitespace(piece);
    if (!part.empty())
        parts.push_back(std::move(part));
}

constexpr std::string_view littleWordLists[] = {
    "and the for with your you from app apps all one best free pro lite plus new our its into that this more "
    "get now",
    "pour les des avec une aux sur par ton tes vos votre mon mes son ses dans que qui est pas",
    "und der die das mit fur dein deine ein eine den dem von zum zur auf",
    "para con los las del tus una por gli della dei che com seu sua uma dos das",
};

}  // namespace

std::vector<std::string> parts(std::string_view text) {
    const std::vector<UTF8Scalar> list = utf8Scalars(text);
    std::vector<std::string> out;
    size_t partStart = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const UChar32 c = list[i].value;
        if (!isPunctuationOrSymbol(c))
            continue;
        // Keeps "Wi-Fi" whole but cuts "24-7" into "24" and "7", since digits are not letters
        // here. Only the left side skips marks, because a decomposed letter on the right starts
        // with its base.
        if (joinsWords(c) && i > 0 && i + 1 < list.size() && isLetter(baseBefore(list, i)) &&
            isLetter(list[i + 1].value))
            continue;
        keep(out, text.substr(partStart, list[i].start - partStart));
        partStart = list[i].end;
    }
    keep(out, text.substr(partStart));
    return out;
}

bool isLongEnough(std::string_view text) {
    int64_t count = 0;
    bool dense = false;
    for (const UTF8Scalar& s : utf8Scalars(text)) {
        const UChar32 c = s.value;
        if (isLetter(c) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0)
            ++count;
        // "go" counts 2 and fails, while two ideographs count 2 and pass.
        if (u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC) || (c >= 0x3040 && c <= 0x30FF) ||
            (c >= 0xAC00 && c <= 0xD7AF))
            dense = true;
    }
    return count >= (dense ? 2 : 3);
}

const std::set<std::string>& littleWords() {
    static const std::set<std::string> words = [] {
        std::set<std::string> made;
        for (std::string_view list : littleWordLists) {
            size_t start = 0;
            while (start <= list.size()) {
                // For the last word `find` gives npos, which is clamped to the list's end; `start`
                // then passes the size and ends the loop.
                const size_t space = std::min(list.find(' ', start), list.size());
                made.insert(folded(lowercased(list.substr(start, space - start))));
                start = space + 1;
            }
        }
        return made;
    }();
    return words;
}

}  // namespace quorvel::TheirKeywords
