#pragma once
// Our texts are UTF-8; ICU works in UTF-16. The two crossings, for the files that call ICU directly.
#include <unicode/unistr.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

inline icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// One scalar of a UTF-8 text and the bytes it spans; an ill-formed subpart reads as one U+FFFD.
struct UTF8Scalar {
    size_t start = 0;
    size_t end = 0;
    UChar32 value = 0;
};

// The scalars of a UTF-8 text, in order, for the files that classify its characters one by one.
std::vector<UTF8Scalar> utf8Scalars(std::string_view text);
// Only their values.
std::vector<UChar32> codePoints(std::string_view text);

}  // namespace quorvel
