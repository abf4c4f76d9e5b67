#pragma once
// Bytes as hexadecimal text and back, one place for every caller (digests, file names, prints, escapes).
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::Hex {

// Each byte as two lower-case hexadecimal digits, in order.
template <typename Bytes>
std::string lower(const Bytes& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(std::size(bytes) * 2);
    for (const auto value : bytes) {
        const auto byte = static_cast<uint8_t>(value);
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0f]);
    }
    return text;
}

// The value of one hexadecimal digit of either case; -1 for any other character.
constexpr int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace quorvel::Hex
