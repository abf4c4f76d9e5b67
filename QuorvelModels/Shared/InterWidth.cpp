/*
 * Estimates the width of a text by summing, scalar by scalar, advances and kerning in thousandths
 * of the font size. width() decodes the text and asks advance() and kern() for each step.
 */
#include "QuorvelModels/Shared/InterWidth.h"

#include <algorithm>
#include <optional>

#include "QuorvelCore/Base/ICUText.h"

namespace quorvel::InterWidth {

uint16_t Face::advance(char32_t v) const {
    if (v >= 0x20 && v <= 0x7E)
        return ascii[v - 0x20];
    if (v >= 0xA0 && v <= 0xFF)
        return latin1[v - 0xA0];
    if (v >= 0x300 && v <= 0x36F)
        return 0;
    // Searched before the flat 620, so a listed Latin extended letter keeps its measured width.
    for (const auto& [point, width] : others)
        if (point == v)
            return width;
    if (v >= 0x100 && v <= 0x24F)
        return 620;
    return 1000;
}

int16_t Face::kern(char32_t first, char32_t second) const {
    // The first scalar fills the high 32 bits, matching the sort order the binary search relies
    // on.
    const uint64_t key = (static_cast<uint64_t>(first) << 32) | second;
    auto found =
        std::lower_bound(kerning.begin(), kerning.end(), key,
                         [](const std::pair<uint64_t, int16_t>& pair, uint64_t k) { return pair.first < k; });
    return found != kerning.end() && found->first == key ? found->second : 0;
}

double Face::width(std::string_view text, double size) const {
    int64_t sum = 0;
    std::optional<char32_t> previous;
    for (UChar32 point : codePoints(text)) {
        const char32_t scalar = static_cast<char32_t>(point);
        sum += advance(scalar);
        // The base letter stays `previous`: in "A", U+0301, "V" the kerning is looked up for A and
        // V.
        if (scalar >= 0x300 && scalar <= 0x36F)
            continue;
        if (previous)
            sum += kern(*previous, scalar);
        previous = scalar;
    }
    return static_cast<double>(sum) * size / 1000.0;
}

}  // namespace quorvel::InterWidth
