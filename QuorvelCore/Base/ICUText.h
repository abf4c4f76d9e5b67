#pragma once
// Our texts are UTF-8; ICU works in UTF-16. The two crossings, for the files that call ICU directly.
#include <unicode/unistr.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

inline icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace quorvel
