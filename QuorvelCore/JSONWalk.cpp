/*
 * Follows array positions through a JSON value one step at a time and answers null at the first
 * step that cannot be taken, while array() throws for a value that is no array.
 */
#include "QuorvelCore/JSONWalk.h"

#include <string>

#include "QuorvelCore/JSON.h"
#include "QuorvelCore/ParseError.h"

namespace quorvel::JSONPath {

namespace detail {

const JSON* walk(const JSON* value, const int64_t* positions, size_t count) {
    // Bounded by count, not by the array's length, because at() appends a 0 that is no position.
    // In [[5,null]] the path 0, 0 reaches 5, while 0, 1 ends on JSON null and answers a null
    // pointer.
    for (size_t step = 0; step < count; ++step) {
        if (value == nullptr || !value->is_array())
            return nullptr;
        const int64_t position = positions[step];
        if (position < 0 || static_cast<uint64_t>(position) >= value->size())
            return nullptr;
        value = &(*value)[static_cast<size_t>(position)];
    }
    if (value == nullptr || value->is_null())
        return nullptr;
    return value;
}

}  // namespace detail

const std::vector<JSON>& array(const JSON* value, std::string_view name) {
    if (value == nullptr || !value->is_array())
        throw ParseError::missing(std::string(name));
    return value->get_ref<const JSON::array_t&>();
}

const std::vector<JSON>& array(const JSON& value, std::string_view name) {
    return array(&value, name);
}

}  // namespace quorvel::JSONPath
