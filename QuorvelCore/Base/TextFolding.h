#pragma once
// Unicode case mapping and locale-free folding through ICU, for every caller that compares or
// normalises user or store text. Input and output are UTF-8; ill-formed input bytes become U+FFFD.
#include <string>
#include <string_view>
#include <vector>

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
// The order of the two texts' composed forms, byte by byte: negative, 0 or positive. Texts that are
// all ASCII, composed already, compare in place without a copy.
int composedOrder(std::string_view a, std::string_view b);
// Whether every byte of the text is ASCII.
bool isASCII(std::string_view text);

// The text without Unicode white space (line breaks included) at either end.
std::string trimmingWhitespace(std::string_view text);
// The text without tabs and space separators (Zs: the space, the no-break space ...) at either end; an
// ill-formed byte is no space.
std::string_view trimmedHorizontally(std::string_view text);
// The text without the given ASCII bytes at either end: by default ASCII white space (space, tab, line
// feed, carriage return, vertical tab, form feed), for the formats that name their own blanks.
std::string_view trimmed(std::string_view text, std::string_view blanks = " \t\n\r\v\f");
// The pieces between the separators, in order, leaving out the empty ones.
std::vector<std::string> nonEmptyPieces(std::string_view text, char separator);

}  // namespace quorvel
