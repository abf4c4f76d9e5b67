#pragma once
// A term's popularity estimated from store autocomplete, the figure a screen shows for a term (Apple's
// own popularity where the store has it, else the newest estimate), and the key estimates are kept under.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"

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
    // Days after which an estimate is made anew.
    static constexpr int64_t lifetime = 7;

    // The rule: absent letters or place give neverSuggested; letters and place below 1 count as 1.
    static int64_t valueFor(std::optional<int64_t> letters, std::optional<int64_t> place);
    // An estimate whose value follows the rule; all three absent for a term never suggested.
    static PopularityEstimate made(std::optional<int64_t> letters, std::optional<int64_t> place,
                                   std::optional<std::string> typed, Day day);

    int64_t value = neverSuggested;      // 5 for a term never suggested, else 10 to 95
    std::optional<int64_t> letters{};    // the letters typed when it was first suggested
    std::optional<int64_t> place{};      // its place among those suggestions, from 1
    std::optional<std::string> typed{};  // the prefix after which it was suggested
    Day day{};                           // the day it was worked out

    bool suggested() const { return letters.has_value(); }
    // Made after the day `lifetime` days before `on`: one made seven days earlier is stale, one dated
    // in the future is fresh.
    bool isFresh(Day on) const;

    // The term's words: split at white space, empty pieces dropped.
    static std::vector<std::string> words(std::string_view term);
    // Words split at white space joined by single spaces, folded without case, accents or locale: the
    // key under which estimates are stored.
    static std::string termKey(std::string_view term);

    bool operator==(const PopularityEstimate&) const = default;
};

struct PopularityFigure {
    std::variant<int64_t, PopularityEstimate> figure{};  // Apple's figure, or an estimate

    // The number of either case: Apple's figure, or the estimate's value.
    int64_t value() const { return estimate() ? estimate()->value : *apple(); }
    bool isEstimate() const { return estimate() != nullptr; }
    const int64_t* apple() const { return std::get_if<int64_t>(&figure); }
    const PopularityEstimate* estimate() const { return std::get_if<PopularityEstimate>(&figure); }
    // The stores Apple's figure exists for: the App Store and iPad.
    static bool applesFigureCounts(Store store) { return store == Store::appStore || store == Store::iPad; }

    bool operator==(const PopularityFigure&) const = default;
};

}  // namespace quorvel
