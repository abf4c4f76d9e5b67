/*
 * Converts icon colour prints between raw bytes and hexadecimal text and compares two of them.
 * Reading checks the length first and then decodes digit pairs, giving up at the first bad one, so
 * a print read from text holds exactly 192 bytes.
 */
#include "QuorvelCore/Records/Listings/IconPrint.h"

#include <algorithm>
#include <cstdlib>

#include "QuorvelCore/Base/Hex.h"

namespace quorvel {

namespace {

std::optional<uint8_t> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

}  // namespace

std::optional<IconPrint> IconPrint::fromImage(std::string_view) {
    return std::nullopt;
}

std::optional<IconPrint> IconPrint::fromText(std::string_view text) {
    if (text.size() != 2 * storedLength)
        return std::nullopt;
    IconPrint print;
    print.colours.reserve(storedLength);
    for (size_t i = 0; i < text.size(); i += 2) {
        const std::optional<uint8_t> high = hexDigit(text[i]);
        const std::optional<uint8_t> low = hexDigit(text[i + 1]);
        if (!high || !low)
            return std::nullopt;
        // The first digit of a pair is the high half: "a3" gives 10 << 4 | 3 = 163.
        print.colours.push_back(static_cast<uint8_t>(*high << 4 | *low));
    }
    return print;
}

std::string IconPrint::text() const {
    return Hex::lower(colours);
}

bool IconPrint::looksLike(const IconPrint& other) const {
    const size_t pairs = std::min(colours.size(), other.colours.size());
    for (size_t i = 0; i < pairs; ++i) {
        // With the limit at 31, bytes 100 and 131 still match, while 100 and 132 end the
        // comparison.
        if (std::abs(int{colours[i]} - int{other.colours[i]}) > largestAlikeDifference)
            return false;
    }
    return true;
}

}  // namespace quorvel
