#pragma once
// The keys of a JSON object in the order it holds them, for checks of a view record's field order.
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel::testing {

inline std::vector<std::string> keysOf(const JSON& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

}  // namespace quorvel::testing
