#include "QuorvelCore/Base/JSONPath.h"

#include <nlohmann/json.hpp>

#include <string>

#include "QuorvelCore/Base/ParseError.h"

namespace quorvel::JSONPath {

namespace detail {

template <JSONValue V>
const V* walk(const V* value, const int64_t* positions, size_t count) {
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

template const nlohmann::json* walk(const nlohmann::json*, const int64_t*, size_t);
template const nlohmann::ordered_json* walk(const nlohmann::ordered_json*, const int64_t*, size_t);
template const AnswerJSON::Value* walk(const AnswerJSON::Value*, const int64_t*, size_t);

}  // namespace detail

template <JSONValue V>
typename Elements<V>::type array(const V* value, std::string_view name) {
    if (value == nullptr || !value->is_array())
        throw ParseError::missing(std::string(name));
    if constexpr (std::same_as<V, AnswerJSON::Value>)
        return *value;
    else
        return value->template get_ref<const typename V::array_t&>();
}

template const std::vector<nlohmann::json>& array(const nlohmann::json*, std::string_view);
template const std::vector<nlohmann::ordered_json>& array(const nlohmann::ordered_json*, std::string_view);
template const AnswerJSON::Value& array(const AnswerJSON::Value*, std::string_view);

}  // namespace quorvel::JSONPath
