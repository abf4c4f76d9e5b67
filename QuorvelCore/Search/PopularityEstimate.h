#pragma once
// A keyword's popularity estimated from the store's autocomplete, for stores or users without Apple's
// own figure: the fewer letters it takes and the higher it comes in the suggestions, the more it is
// searched.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Records/Day.h"

namespace quorvel {

struct PopularityEstimate {
    // The estimate rule: a first suggestion after one letter is worth firstSuggestion, minus perLetter
    // for each letter more and perPlace for each place lower, never below suggestedFloor once
    // suggested; a keyword never suggested is worth neverSuggested.
    static constexpr int64_t firstSuggestion = 95;
    static constexpr int64_t perLetter = 12;
    static constexpr int64_t perPlace = 2;
    static constexpr int64_t suggestedFloor = 10;
    static constexpr int64_t neverSuggested = 5;

    int64_t value = 0;
    std::optional<int64_t> letters{};    // the letters typed when it was first suggested
    std::optional<int64_t> place{};      // its place among those suggestions, from 1
    std::optional<std::string> typed{};  // the prefix after which it was suggested
    Day day{};                           // the day it was worked out

    bool operator==(const PopularityEstimate&) const = default;
};

}  // namespace quorvel
