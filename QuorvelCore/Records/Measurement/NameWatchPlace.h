#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

// One market where an intruder showed up.
struct NameWatchPlace {
    std::string market{};               // the market key
    std::string country{};              // country(market)
    std::string term{};                 // the searched text it showed up on
    int64_t rank = 0;                   // its position today
    std::optional<int64_t> yourRank{};  // the user's app's position today; absent when not kept

    bool operator==(const NameWatchPlace&) const = default;
};

}  // namespace quorvel
