#pragma once
// For the tests of the first-run step blocks: a record as JSON and the keys of a JSON object in the
// order they were written.
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel::testing {

template <typename T>
JSON jsonOf(const T& record) {
    JSON json;
    to_json(json, record);
    return json;
}

// A list of records as a JSON array, so that a failed comparison prints readably.
template <typename T>
JSON jsonOf(const std::vector<T>& records) {
    JSON json = JSON::array();
    for (const T& record : records)
        json.push_back(jsonOf(record));
    return json;
}

inline std::vector<std::string> keysOf(const JSON& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

}  // namespace quorvel::testing
