#pragma once
// One kept position of one search of a tracked app's own name: what the store listed at that place
// on that day, in that market, for that searched text (one row of table name_watch).
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct NameResult {
    Day day{};
    std::string market{};  // the market key: the store's stored value, ":", the country code
    int64_t appID = 0;     // the tracked app whose name was searched
    std::string term{};    // the text searched
    int64_t attempt = 0;   // the place of that text in the app's list of names
    int64_t rank = 0;      // 1-based position in the store's list
    std::string storeID{};
    std::optional<std::string> name{};  // absent when the list showed none, or an empty one
    bool isSelf = false;                // the position holds the searched app itself

    bool operator==(const NameResult&) const = default;
};

}  // namespace quorvel
