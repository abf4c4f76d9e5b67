#pragma once
// The one rule by which two search terms count as the same term. The App Store search
// parsers use it to tell a corrected search from the asked one; the tool server to find a keyword.
#include <string>
#include <string_view>

namespace quorvel::TermMatching {

// The normal form: NFC, folded (TextFolding.h: case, diacritics, width), split at Unicode whitespace
// with empty pieces dropped, joined with one U+0020. Punctuation, digits and symbols stay.
std::string normalized(std::string_view term);

// True when the normal forms are equal: "Café  Noir" and " cafe noir" are the same; "e-mail" and
// "e mail" are not.
bool same(std::string_view a, std::string_view b);

}  // namespace quorvel::TermMatching
