#include "QuorvelCore/Search/Demand.h"

namespace quorvel::Demand {

std::string cacheKey(const Market& market) {
    return std::string(storedValue(market.store)) + ":" + market.country + ":" + market.language;
}

}  // namespace quorvel::Demand
