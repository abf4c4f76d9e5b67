#pragma once
// Small rules of listing texts shared by the listing checks and the advice.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::ListingRules {

// The items of a keyword field: split at every comma, in order, empty items and the spaces around
// each item kept; a field without a comma is one item, an empty field one empty item.
std::vector<std::string> keywordItems(std::string_view field);
// Every scalar at most U+024F (Latin script); true for an empty text.
bool isLatin(std::string_view text);

}  // namespace quorvel::ListingRules
