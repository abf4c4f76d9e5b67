#pragma once
// The lists of the niche page's country and category pickers, filtered by what the user types.
// Matching ignores case and accents.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"

namespace quorvel::NichePickers {

struct Category {
    int64_t id = 0;  // the App Store genre
    std::string name{};
    bool indented = false;  // a sub-genre shown under its parent
    bool operator==(const Category&) const = default;
};

// The storefront codes, in the offered order, whose code, a word of their name or their whole name
// starts with the query; every one for a blank query.
std::vector<std::string> countries(std::string_view query);
// The genres without a parent by name, each followed by its sub-genres by name; filtered to the names
// that hold the query anywhere.
std::vector<Category> categories(std::string_view query);

void to_json(JSON& json, const Category& category);

}  // namespace quorvel::NichePickers
