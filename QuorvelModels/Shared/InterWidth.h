#pragma once
// How wide a text is when the page draws it in its text face, Inter: per weight, a table of advances
// per Unicode scalar and of the face's kerning between two of them, in thousandths of the font size,
// measured from the face the page ships (scripts/inter-widths.mjs). No font file is read.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace quorvel::InterWidth {

struct Face {
    std::array<uint16_t, 95> ascii;   // U+0020 to U+007E
    std::array<uint16_t, 96> latin1;  // U+00A0 to U+00FF
    std::array<std::pair<char32_t, uint16_t>, 12> others;
    // (first << 32 | second, kerning), sorted by the pair; pairs the face does not kern are left out.
    std::span<const std::pair<uint64_t, int16_t>> kerning;

    // The scalar's advance: from the tables; 620 for another Latin extended letter (U+0100 to
    // U+024F), 0 for a combining mark (U+0300 to U+036F), 1000 for anything else.
    uint16_t advance(char32_t scalar) const;
    // What the face kerns between the two scalars; 0 for a pair it does not kern.
    int16_t kern(char32_t first, char32_t second) const;
    // The text's width at that size, in the size's unit: the advances and the kerning of each pair of
    // neighbours (combining marks are skipped as neighbours); 0 for the empty text.
    double width(std::string_view text, double size) const;
};

// Weights 400, 600 and 700 (InterWidth+Table.cpp).
extern const Face regularFace;
extern const Face semiboldFace;
extern const Face boldFace;

inline uint16_t advance(char32_t scalar) {
    return semiboldFace.advance(scalar);
}
inline double semibold(std::string_view text, double size) {
    return semiboldFace.width(text, size);
}

}  // namespace quorvel::InterWidth
