#pragma once
// A competitor that moved ahead of one of the user's apps on a tracked phrase.
#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

struct Overtake {
    std::string competitor{};  // the competitor's name
    std::string phrase{};
    std::string country{};
    int64_t competitorRank = 0;
    std::optional<int64_t> myRank{};        // absent when the app has no measured rank today or yesterday
    std::optional<std::string> subtitle{};  // as stored with the results of the competitor's latest day

    bool operator==(const Overtake&) const = default;
};

}  // namespace quorvel
