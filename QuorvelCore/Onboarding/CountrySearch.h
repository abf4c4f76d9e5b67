#pragma once
// Country codes by the name the interface shows for them: the order of a country chooser and the
// filter of what the user types into it. Names are compared folded (case, diacritics and width) and
// lower-cased, in the interface language.
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::CountrySearch {

// The codes ordered by folded shown name in plain text order; codes of equal names keep their order.
std::vector<std::string> sorted(const std::vector<std::string>& codes);

// Whether the country matches the typed query: a blank query matches every country; otherwise the
// query, trimmed and folded, occurs in the folded shown name, or equals the code (so "de" finds
// Germany).
bool matches(std::string_view code, std::string_view query);

}  // namespace quorvel::CountrySearch
