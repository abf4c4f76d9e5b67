/*
 * Decides whether the text of a cell could be taken for a formula. needsMark walks the UTF-8 bytes
 * from the start and stops at the first scalar that settles the answer, using isInvisible to skip
 * and isFormulaStarter to judge. Nothing is stored between calls.
 */
#include "QuorvelCore/Base/FormulaGuard.h"

#include "QuorvelCore/Base/ValidUTF8.h"

#include <unicode/uchar.h>

namespace quorvel::FormulaGuard {

bool isInvisible(char32_t scalar) {
    const auto c = static_cast<UChar32>(scalar);
    // Catches spaces such as U+00A0, whose category is a space separator and so is not among the
    // cases below.
    if (u_hasBinaryProperty(c, UCHAR_WHITE_SPACE))
        return true;
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
            return true;
        default:
            return false;
    }
}

bool isFormulaStarter(char32_t scalar) {
    switch (scalar) {
        case U'=':
        case U'+':
        case U'-':
        case U'@':
        case U'\uFF1D':
        case U'\uFF0B':
        case U'\uFF0D':
        case U'\uFF20':
        case U'\uFE66':
        case U'\uFE62':
        case U'\uFE63':
            return true;
        default:
            return false;
    }
}

bool needsMark(std::string_view cell) {
    size_t at = 0;
    bool first = true;
    while (at < cell.size()) {
        const auto byte = static_cast<unsigned char>(cell[at]);
        if (byte < 0x80) {
            // ASCII's invisible scalars are the controls and the space; most cells end here.
            const bool invisible = byte <= 0x20 || byte == 0x7F;
            if (!invisible)
                return isFormulaStarter(byte);
            // Only spaces may lead without a mark: "\tabc" is marked at once, while " \t=1" skips
            // both and is marked for its "=".
            if (first && byte != ' ')
                return true;
            first = false;
            ++at;
            continue;
        }
        const UTF8Sequence sequence = utf8SequenceAt(cell, at);
        // An ill-formed sequence counts as U+FFFD, which is visible and no starter, so it ends the
        // walk with false.
        const char32_t scalar = sequence.whole ? sequence.value : U'\uFFFD';
        if (!isInvisible(scalar))
            return isFormulaStarter(scalar);
        // A leading invisible scalar other than a space hides whatever follows it.
        if (first && scalar != U' ')
            return true;
        first = false;
        at += sequence.length;
    }
    // Empty cells and those of invisible scalars after a leading space end here.
    return false;
}

}  // namespace quorvel::FormulaGuard
