#pragma once
// Builds the nested arrays of the stores' page data by index path, for pages made by hand.
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel::testing {

// Sets the value at an index path of nested arrays, growing them with nulls on the way.
inline void put(JSON& block, std::initializer_list<size_t> path, JSON value) {
    JSON* at = &block;
    for (size_t index : path) {
        if (!at->is_array())
            *at = JSON::array();
        while (at->size() <= index)
            at->push_back(nullptr);
        at = &(*at)[index];
    }
    *at = std::move(value);
}

}  // namespace quorvel::testing
