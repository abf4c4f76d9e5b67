#pragma once
// The App Store storefront identifiers by country: the outside party's public
// identifiers that the App Store readers and the backup service send. One table serves all three
// App Store stores (iPhone, iPad and Mac markets of one country share the identifier).
//
// Keys are lower-case two-letter country codes, values decimal identifiers as text. The maps are
// built once per process on first use (function-local statics) and are read-only afterwards.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quorvel::StorefrontTable {

// The first 32 countries (us 143441 ... br 143503).
const std::map<std::string, std::string>& first();
// The 143 further countries. Shares no country and no identifier with first().
const std::map<std::string, std::string>& added();
// The union of first() and added(): 175 countries.
const std::map<std::string, std::string>& ids();
// The country codes of first().
const std::set<std::string>& firstCountries();

// The identifier of a country: the code is lower-cased (full Unicode) and looked up in ids();
// nothing when the table does not know the country. id("GB") == id("gb") == "143444".
std::optional<std::string> id(std::string_view country);

}  // namespace quorvel::StorefrontTable
