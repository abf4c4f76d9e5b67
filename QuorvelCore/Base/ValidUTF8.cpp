/*
 * Checks, decodes, repairs and writes UTF-8. The yes-or-no check walks the text with ICU's macro,
 * while the repair relies on the decoder here, which also tells how many bytes a bad sequence
 * spans. The repair alternates between measuring a valid run, copied whole, and stepping over one
 * bad sequence, so both must agree on where a sequence ends.
 */
#include "QuorvelCore/Base/ValidUTF8.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

namespace quorvel {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the longest well-formed beginning of the bytes. Outside text is mostly ASCII, so runs
// of it are skipped eight bytes at a time.
size_t validPrefix(std::string_view bytes) {
    constexpr uint64_t highBits = 0x8080808080808080;
    size_t at = 0;
    while (at < bytes.size()) {
        uint64_t word = 0;
        while (bytes.size() - at >= sizeof word) {
            std::memcpy(&word, bytes.data() + at, sizeof word);
            // A set top bit in any of the eight bytes means non-ASCII, whatever the machine's byte
            // order; the decoder then takes over at the same position.
            if ((word & highBits) != 0)
                break;
            at += sizeof word;
        }
        // The skip may have consumed the last byte, and the decoder must not be called at the end.
        if (at == bytes.size())
            break;
        const UTF8Sequence sequence = utf8SequenceAt(bytes, at);
        if (!sequence.whole)
            break;
        at += sequence.length;
    }
    return at;
}

}  // namespace

bool isValidUTF8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t length = static_cast<int32_t>(text.size());
    // A size beyond 32 bits signed does not survive the round trip: 2^31 turns negative and comes
    // back as a huge number.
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

UTF8Sequence utf8SequenceAt(std::string_view bytes, size_t at) {
    const auto lead = static_cast<uint8_t>(bytes[at]);
    if (lead < 0x80)
        return {1, true, lead};
    size_t need = 0;
    uint8_t low = 0x80, high = 0xBF;  // the second byte's range
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        value = lead & 0x0F;
        // These narrowed ranges bar overlong forms after E0 and F0, surrogates after ED (ED A0
        // would begin U+D800) and values past U+10FFFF after F4.
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        value = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return {1, false, 0};
    }
    size_t length = 1;
    for (size_t k = 0; k < need; ++k) {
        if (at + length >= bytes.size())
            return {length, false, 0};
        const auto next = static_cast<uint8_t>(bytes[at + length]);
        // The offending byte is not counted, since it may start the next sequence: E2 82 41 gives
        // length 2, and the 41 survives as "A".
        if (next < low || next > high)
            return {length, false, 0};
        value = (value << 6) | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
        ++length;
    }
    return {length, true, value};
}

std::string repairedUTF8(std::string_view bytes) {
    // Outside text is nearly always valid throughout, so it is copied in one piece; otherwise each
    // valid run between bad sequences is.
    size_t at = validPrefix(bytes);
    if (at == bytes.size())
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    out.append(bytes, 0, at);
    while (at < bytes.size()) {
        out += replacement;
        // The length is at least 1, so the loop always advances.
        at += utf8SequenceAt(bytes, at).length;
        const size_t valid = validPrefix(bytes.substr(at));
        out.append(bytes, at, valid);
        at += valid;
    }
    return out;
}

void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace quorvel
