#include "QuorvelCore/Base/ValidUTF8.h"

#include <unicode/utf8.h>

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

}  // namespace quorvel
