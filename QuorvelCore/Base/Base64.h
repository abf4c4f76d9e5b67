#pragma once
// Base64 of RFC 4648 in its two alphabets: the standard one with "=" padding, and the URL-safe one
// without padding that JSON web tokens use. Bytes travel as std::string.
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::Base64 {

// Standard alphabet, padded with "=" to a multiple of four characters.
std::string encode(std::string_view bytes);

// The bytes of standard, padded base64; nothing when the text is not exactly that (a length that is
// not a multiple of four, a character outside the alphabet, white space, "=" anywhere but at the end).
std::optional<std::string> decode(std::string_view text);

// URL-safe alphabet ("-" and "_" in place of "+" and "/"), no padding.
std::string encodeURL(std::string_view bytes);

// The bytes of unpadded URL-safe base64; nothing for any other text, "=" included.
std::optional<std::string> decodeURL(std::string_view text);

}  // namespace quorvel::Base64
