#pragma once
// Whether a search term is an app's name or looks like a store title (a name, a separator such as
// a colon, and a tagline). Keyword research leaves such terms aside: searching an app's name finds
// that app, not open ground.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::AppTitle {

// What separates an app's name from the rest of a store title, matched exactly and case-sensitively:
// ":", "|", " - ", " – " (U+2013) and " — " (U+2014), each dash with a space on either side.
inline constexpr std::array<std::string_view, 5> separators = {":", "|", " - ", " \u2013 ", " \u2014 "};

// Whether the term, trimmed, is one of the titles whole or the part of a title before its earliest
// separator (trimmed), compared in TermMatching's normal form (white space collapsed; case,
// diacritics and width folded). False for an empty term and for no titles.
bool isName(std::string_view term, const std::vector<std::string>& titles);

// Whether the term contains any of the separators anywhere.
bool looksLikeATitle(std::string_view term);

}  // namespace quorvel::AppTitle
