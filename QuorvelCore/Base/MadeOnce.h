#pragma once
// A value of a key made the first time it is asked for and kept after: views that list the same
// few countries and days on hundreds of rows work each text out once.
#include <map>
#include <type_traits>

namespace quorvel {

template <typename Key, typename Value, typename Compare, typename Make>
const Value& madeOnce(std::map<Key, Value, Compare>& kept, const std::type_identity_t<Key>& key,
                      Make&& make) {
    auto found = kept.find(key);
    if (found == kept.end())
        found = kept.emplace(key, make()).first;
    return found->second;
}

}  // namespace quorvel
