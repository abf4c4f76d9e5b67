#pragma once
// A short fingerprint of an icon's colours, kept as text in table icon_print, and the rule that says
// whether two prints show the same icon. The daily listing collection uses it to tell a competitor's
// new icon from the same picture served at another address.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct IconPrint {
    // The bytes of a print read back from its text form.
    static constexpr size_t storedLength = 192;
    // Two bytes further apart than this at any position make two different icons.
    static constexpr int largestAlikeDifference = 31;

    std::vector<uint8_t> colours{};

    // The print of a picture. This system makes no prints of its own, so it is always nothing; prints
    // only come from table icon_print.
    static std::optional<IconPrint> fromImage(std::string_view image);
    // The print of its text form: exactly 384 hexadecimal digits of either case; nothing for any other
    // text.
    static std::optional<IconPrint> fromText(std::string_view text);

    // Every byte as two lower-case hexadecimal digits, without separators.
    std::string text() const;

    // Whether the two show the same icon: paired position by position up to the shorter print, no
    // pair differs by 32 or more. Prints with no pairs at all look alike.
    bool looksLike(const IconPrint& other) const;

    bool operator==(const IconPrint&) const = default;
};

}  // namespace quorvel
