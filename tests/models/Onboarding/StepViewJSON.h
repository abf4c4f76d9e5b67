#pragma once
// For the tests of the first-run step blocks: a record as JSON (and, from JSONKeys.h, the keys of a
// JSON object in the order they were written).
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "support/JSONKeys.h"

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

}  // namespace quorvel::testing
