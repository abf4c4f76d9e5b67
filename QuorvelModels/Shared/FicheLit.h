#pragma once
// Where tracked words occur in a listing text, so that the listing sheet can light them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::FicheLit {

// Characters are grapheme clusters, counted from the start of the text; `to` is exclusive.
struct Range {
    int64_t from = 0;
    int64_t to = 0;
    bool operator==(const Range&) const = default;
};

// Text and words are lower-cased; each word is cut into its maximal pieces of letters and digits, and
// a piece counts wherever it stands in the text with no letter or digit right before or after it.
// Accents are not folded. A text whose lower-cased form has another number of characters lights
// nothing, since its positions would no longer match the text shown. Ranges come in text order.
std::vector<Range> ranges(std::string_view text, const std::vector<std::string>& words);

// The byte offsets at which the characters of a UTF-8 text start, followed by its size in bytes.
std::vector<size_t> characterStarts(std::string_view text);

}  // namespace quorvel::FicheLit
