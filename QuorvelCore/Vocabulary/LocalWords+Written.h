#pragma once
// The words of a phrase as written, the one rule by which the local-words analysis compares
// keywords word by word: lower-case runs of letters of at least two characters.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::LocalWords {

// The text lower-cased (full Unicode mapping, no locale), cut into maximal runs of letters, runs of
// fewer than two characters dropped; in order of appearance, duplicates kept. A character is a
// grapheme cluster, and a letter when its first scalar is Alphabetic: digits, blanks, punctuation,
// hyphens, apostrophes, symbols and emoji end a run. "Café's menu" -> café, menu.
std::vector<std::string> written(std::string_view text);

}  // namespace quorvel::LocalWords
