#include "QuorvelModels/Shared/InterWidth.h"

#include <algorithm>

#include "QuorvelCore/Base/ICUText.h"

namespace quorvel::InterWidth {

namespace {

std::optional<uint16_t> other(char32_t scalar) {
    for (const auto& [point, width] : measuredOthers)
        if (point == scalar)
            return width;
    return std::nullopt;
}

}  // namespace

uint16_t advance(char32_t v) {
    if (v >= 0x20 && v <= 0x7E)
        return ascii[v - 0x20];
    if (v >= 0xA0 && v <= 0xFF)
        return latin1[v - 0xA0];
    if (v >= 0x300 && v <= 0x36F)
        return 0;
    if (std::optional<uint16_t> width = other(v))
        return *width;
    if (v >= 0x100 && v <= 0x24F)
        return 620;
    return 1000;
}

int16_t kerning(char32_t first, char32_t second) {
    const uint64_t key = (static_cast<uint64_t>(first) << 32) | second;
    auto found = std::lower_bound(kerningPairs.begin(), kerningPairs.end(), key,
                                  [](const std::pair<uint64_t, int16_t>& pair, uint64_t k) { return pair.first < k; });
    return found != kerningPairs.end() && found->first == key ? found->second : 0;
}

double semibold(std::string_view text, double size) {
    int64_t sum = 0;
    std::optional<char32_t> previous;
    for (UChar32 point : codePoints(text)) {
        const char32_t scalar = static_cast<char32_t>(point);
        sum += advance(scalar);
        if (scalar >= 0x300 && scalar <= 0x36F)
            continue;
        if (previous)
            sum += kerning(*previous, scalar);
        previous = scalar;
    }
    return static_cast<double>(sum) * size / 1000.0;
}

}  // namespace quorvel::InterWidth
