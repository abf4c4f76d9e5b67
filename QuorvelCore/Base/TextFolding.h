#pragma once
// Unicode case mapping and locale-free folding through ICU, for every caller that compares or
// normalises user or store text. Input and output are UTF-8; ill-formed input bytes become U+FFFD.
#include <string>
#include <string_view>

namespace quorvel {

// Full Unicode lower-casing in the root locale (not ASCII only): "ÉTÉ" -> "été", "İ" -> "i̇".
std::string lowercased(std::string_view text);
// Full Unicode upper-casing in the root locale: "straße" -> "STRASSE".
std::string uppercased(std::string_view text);

// Case-, diacritic- and width-insensitive folding with no locale: canonical composition (NFC), then
// case folding, removal of nonspacing marks after canonical decomposition, and full-width and
// half-width forms mapped to their ordinary forms; the result is in NFC. "Ｃafé" -> "cafe".
std::string folded(std::string_view text);

// Canonical composition (NFC): canonically equivalent texts give the same bytes, so their byte
// order is the scalar order ("é" composed and decomposed compare equal).
std::string composed(std::string_view text);

// The text without Unicode white space (line breaks included) at either end.
std::string trimmingWhitespace(std::string_view text);

}  // namespace quorvel
