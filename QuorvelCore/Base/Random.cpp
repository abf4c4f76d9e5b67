/*
 * Draws bytes from libcrypto and shapes sixteen of them into UUID text, so a failed draw throws
 * from either function.
 */
#include "QuorvelCore/Base/Random.h"

#include <openssl/rand.h>

#include "QuorvelCore/Base/Error.h"

namespace quorvel::Random {

std::string bytes(size_t count) {
    std::string out(count, '\0');
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        throw Error("no random bytes");
    return out;
}

std::string uuid() {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string raw = bytes(16);
    // The top bits give way to version 4 and variant binary 10: 0xff becomes 0x4f here and 0xbf in
    // byte 8.
    raw[6] = static_cast<char>((static_cast<unsigned char>(raw[6]) & 0x0f) | 0x40);
    raw[8] = static_cast<char>((static_cast<unsigned char>(raw[8]) & 0x3f) | 0x80);
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < raw.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        // Unsigned, so a byte such as 0xe6 shifts to index 14, not a negative one.
        const auto byte = static_cast<unsigned char>(raw[i]);
        text.push_back(hexDigits[byte >> 4]);
        text.push_back(hexDigits[byte & 0x0f]);
    }
    return text;
}

}  // namespace quorvel::Random
