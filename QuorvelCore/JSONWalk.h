#pragma once
// Walking the loosely typed JSON of store answers, so that every reader treats a missing part alike.
//
// The Google Play pages keep their data in deeply nested arrays read by position; the App Store
// answers have members that must be arrays. An absent value is a null pointer. The helpers answer
// pointers and references into the value they are given, never copies, so that value must outlive
// what they answer (passing a temporary does not compile).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "QuorvelCore/JSONFwd.h"

namespace quorvel::JSONPath {

namespace detail {
const JSON* walk(const JSON* value, const int64_t* positions, size_t count);
}

// An array position: any integer type but bool.
template <typename T>
concept Position = std::integral<T> && !std::same_as<T, bool>;

// The value reached by taking, at each position in turn, that element of an array: JSONPath::at(data,
// 1, 2, 0). Null when a step meets an absent value or one that is not an array, when a position is
// negative or past the end, or when the value reached is JSON null (with no positions: the value
// itself, null for JSON null).
template <Position... P>
const JSON* at(const JSON* value, P... positions) {
    const int64_t path[] = {static_cast<int64_t>(positions)..., 0};  // never empty, even with no positions
    return detail::walk(value, path, sizeof...(positions));
}

template <Position... P>
const JSON* at(const JSON& value, P... positions) {
    return at(&value, positions...);
}

template <Position... P>
const JSON* at(const JSON&& value, P... positions) = delete;

// The value's elements when it is an array; otherwise (absent, null, an object, a text, a number)
// throws ParseError::missing(name).
const std::vector<JSON>& array(const JSON* value, std::string_view name);
const std::vector<JSON>& array(const JSON& value, std::string_view name);
const std::vector<JSON>& array(const JSON&& value, std::string_view name) = delete;

}  // namespace quorvel::JSONPath
