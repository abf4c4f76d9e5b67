#pragma once
// What the stores' autocomplete says people type: the key that names a market wherever a day's
// suggestion lists are kept (the table suggestion and the suggestion books).
#include <string>
#include <vector>

#include "QuorvelCore/Records/Market.h"

namespace quorvel::Demand {

// The store's stored value, the country and the language joined by colons, nothing changed:
// "ipad:fr:fr".
std::string cacheKey(const Market& market);

// The autocomplete queries for the texts: each text and, when it splits at spaces into two or more
// words, its first word; a query whose canonical composition in lower case was met before is
// dropped. Queries keep their written form, in first-seen order.
std::vector<std::string> prefixes(const std::vector<std::string>& texts);

}  // namespace quorvel::Demand
