#pragma once
// Walking the loosely typed JSON of store answers, so that every reader treats a missing part alike.
//
// The Google Play pages keep their data in deeply nested arrays read by position; the App Store
// answers have members that must be arrays. An absent value is a null pointer. The helpers answer
// pointers and references into the value they are given, never copies, so that value must outlive
// what they answer (passing a temporary does not compile). They take either value type the system
// reads: quorvel::JSON or the answers' AnswerJSON::Value (and nlohmann's map-based value); an absent
// start names its type (JSONPath::at<JSON>(nullptr)).
#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"

namespace quorvel::JSONPath {

// The value types walked: the answers' tree, nlohmann's map-based and insertion-ordered values.
template <typename V>
concept JSONValue = std::same_as<V, nlohmann::json> || std::same_as<V, nlohmann::ordered_json> ||
    std::same_as<V, AnswerJSON::Value>;

// What array() answers: nlohmann's element vector, or the answer's array value itself (which iterates
// its elements and has size() and operator[]).
template <typename V>
struct Elements {
    using type = const std::vector<V>&;
};
template <>
struct Elements<AnswerJSON::Value> {
    using type = const AnswerJSON::Value&;
};

// An array position: any integer type but bool.
template <typename T>
concept Position = std::integral<T> && !std::same_as<T, bool>;

namespace detail {
// Defined once in JSONPath.cpp for each value type.
template <JSONValue V>
const V* walk(const V* value, const int64_t* positions, size_t count);
}  // namespace detail

// The value reached by taking, at each position in turn, that element of an array: JSONPath::at(data,
// 1, 2, 0). Null when a step meets an absent value or one that is not an array, when a position is
// negative or past the end, or when the value reached is JSON null (with no positions: the value
// itself, null for JSON null).
template <JSONValue V, Position... P>
const V* at(const V* value, P... positions) {
    const int64_t path[] = {static_cast<int64_t>(positions)..., 0};  // never empty, even with no positions
    return detail::walk(value, path, sizeof...(positions));
}

template <JSONValue V, Position... P>
const V* at(const V& value, P... positions) {
    return at(&value, positions...);
}

template <JSONValue V, Position... P>
const V* at(const V&& value, P... positions) = delete;

// The value's elements when it is an array; otherwise (absent, null, an object, a text, a number)
// throws ParseError::missing(name).
template <JSONValue V>
typename Elements<V>::type array(const V* value, std::string_view name);

template <JSONValue V>
typename Elements<V>::type array(const V& value, std::string_view name) {
    return array(&value, name);
}

template <JSONValue V>
typename Elements<V>::type array(const V&& value, std::string_view name) = delete;

}  // namespace quorvel::JSONPath
