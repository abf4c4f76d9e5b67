#pragma once
// What the stores' autocomplete says people type: the key that names a market wherever a day's
// suggestion lists are kept (the table suggestion and the suggestion books).
#include <string>

#include "QuorvelCore/Records/Market.h"

namespace quorvel::Demand {

// The store's stored value, the country and the language joined by colons, nothing changed:
// "ipad:fr:fr".
std::string cacheKey(const Market& market);

}  // namespace quorvel::Demand
