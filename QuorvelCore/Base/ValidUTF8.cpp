#include "QuorvelCore/Base/ValidUTF8.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace quorvel {

bool isValidUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    if (text.size() != static_cast<size_t>(length))
        return false;
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

std::string repairedUTF8(std::string_view text) {
    if (isValidUTF8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // ICU walks at most 2^31 - 1 bytes at a time, so a longer text goes through in pieces cut at
    // sequence boundaries (a piece ends before a lead byte).
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.size(), start + (size_t{1} << 30));
        while (end < text.size() && end > start && (bytes[end] & 0xC0) == 0x80)
            --end;
        const auto length = static_cast<int32_t>(end - start);
        const uint8_t* piece = bytes + start;
        for (int32_t i = 0; i < length;) {
            const int32_t from = i;
            UChar32 c = 0;
            U8_NEXT(piece, i, length, c);
            if (c < 0)
                out += "\xEF\xBF\xBD";
            else
                out.append(reinterpret_cast<const char*>(piece + from), static_cast<size_t>(i - from));
        }
        start = end;
    }
    return out;
}

}  // namespace quorvel
