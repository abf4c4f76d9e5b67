// The App Store lookup answer on any bytes, read by track id or refused with ParseError; and the
// query-part encoder, whose output must decode back to its input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Base/ParseError.h"

using namespace quorvel;
using Fuzz::check;

namespace {

bool isKept(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == ',';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The encoded part decoded again; checks on the way that only kept bytes and "%XX" escapes appear.
std::string decoded(const std::string& part) {
    std::string out;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] != '%') {
            check(isKept(static_cast<unsigned char>(part[i])), "a byte left unescaped that must be escaped");
            out += part[i];
            continue;
        }
        check(i + 2 < part.size(), "an escape cut short");
        const int high = hexValue(part[i + 1]), low = hexValue(part[i + 2]);
        check(high >= 0 && low >= 0, "an escape that is not two upper-case hex digits");
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        check(!isKept(byte), "a byte escaped that is kept as it is");
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = Fuzz::bytes(data, size);

    try {
        for (const auto& [id, reading] : ITunesLookup::parse(bytes)) {
            check(!id.empty(), "a reading without a track id");
            (void)reading.appleStore();
            (void)reading.face();
        }
    } catch (const ParseError&) {
    }

    const std::string part = urlPart(bytes);
    // Only text that is not UTF-8 gives an empty part, and then there is nothing to compare.
    if (!part.empty() || size == 0)
        check(decoded(part) == bytes, "the encoded part does not decode to its text");
    return 0;
}
