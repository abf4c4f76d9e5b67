#include "QuorvelCore/Base/Base64.h"

#include <array>
#include <cstdint>

namespace quorvel::Base64 {

namespace {

constexpr std::string_view standardAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view urlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr int8_t invalid = -1;

constexpr std::array<int8_t, 256> reverse(std::string_view alphabet) {
    std::array<int8_t, 256> table{};
    table.fill(invalid);
    for (size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr auto standardValues = reverse(standardAlphabet);
constexpr auto urlValues = reverse(urlAlphabet);

std::string encodeWith(std::string_view bytes, std::string_view alphabet, bool pad) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                     static_cast<uint8_t>(bytes[i + 2]);
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += alphabet[n >> 6 & 63];
        out += alphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 0)
        return out;
    uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
    if (rest == 2)
        n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += alphabet[n >> 18 & 63];
    out += alphabet[n >> 12 & 63];
    if (rest == 2)
        out += alphabet[n >> 6 & 63];
    if (pad)
        out.append(3 - rest, '=');
    return out;
}

// Decodes a run of alphabet characters with no padding; a length of 1 modulo 4 cannot occur.
std::optional<std::string> decodeWith(std::string_view text, const std::array<int8_t, 256>& values) {
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int8_t value = values[static_cast<uint8_t>(c)];
        if (value == invalid)
            return std::nullopt;
        buffer = buffer << 6 | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(buffer >> bits & 0xFF);
        }
    }
    return out;
}

}  // namespace

std::string encode(std::string_view bytes) {
    return encodeWith(bytes, standardAlphabet, true);
}

std::string encodeURL(std::string_view bytes) {
    return encodeWith(bytes, urlAlphabet, false);
}

std::optional<std::string> decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    return decodeWith(text.substr(0, text.size() - padding), standardValues);
}

std::optional<std::string> decodeURL(std::string_view text) {
    return decodeWith(text, urlValues);
}

}  // namespace quorvel::Base64
