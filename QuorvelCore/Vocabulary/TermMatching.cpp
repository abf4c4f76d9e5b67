/*
 * Reduces a term to one comparable spelling and compares two terms by that spelling alone. The
 * folded text is walked once by code point, and the stretches between whitespace are copied out as
 * byte ranges.
 */
#include "QuorvelCore/Vocabulary/TermMatching.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel::TermMatching {

std::string normalized(std::string_view term) {
    // folded() composes first (NFC) and answers well-formed UTF-8.
    std::string text = folded(term);
    std::string out;
    size_t pieceStart = std::string::npos;
    auto endPiece = [&](size_t end) {
        if (pieceStart == std::string::npos)
            return;
        if (!out.empty())
            out += ' ';
        out.append(text, pieceStart, end - pieceStart);
        pieceStart = std::string::npos;
    };
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (u_isUWhiteSpace(c)) {
            endPiece(static_cast<size_t>(start));
        } else if (pieceStart == std::string::npos) {
            pieceStart = static_cast<size_t>(start);
        }
    }
    // Text that ends inside a piece has no whitespace after it to close the piece, so the end
    // does; after trailing whitespace pieceStart is npos and nothing is added.
    endPiece(text.size());
    return out;
}

bool same(std::string_view a, std::string_view b) {
    return normalized(a) == normalized(b);
}

}  // namespace quorvel::TermMatching
