#pragma once
// A value tree written into a JSONStream, so that a view written as it goes can put its small parts
// as the trees their to_json makes, with the same text writeJSON gives them.
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

// As writeJSON writes `value`, in the stream's style.
void write(JSONStream& out, const JSON& value);

// A member of a type that has only a to_json, for a function that writes either way: the tree
// converts it in place, the stream writes the tree of it. putOptionalTree leaves an absent one out.
template <typename T>
void putTree(JSONTree& out, std::string_view key, const T& value) {
    out.field(key, value);
}
template <typename T>
void putTree(JSONStream& out, std::string_view key, const T& value) {
    out.key(key);
    write(out, JSON(value));
}
template <typename Out, typename T>
void putOptionalTree(Out& out, std::string_view key, const std::optional<T>& value) {
    if (value)
        putTree(out, key, *value);
}

}  // namespace quorvel
