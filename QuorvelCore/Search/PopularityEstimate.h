#pragma once
// A term's popularity estimated from store autocomplete, and the figure a screen shows for a term:
// Apple's own popularity where the store has it, else the newest estimate.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "QuorvelCore/Records/Day.h"
#include "QuorvelCore/Records/Market.h"

namespace quorvel {

class QuorvelDatabase;

struct PopularityEstimate {
    int64_t value = 5;  // 5 for a term never suggested, else 10 to 95
    std::optional<int64_t> letters{};
    std::optional<int64_t> place{};
    std::optional<std::string> typed{};
    Day day{};

    bool operator==(const PopularityEstimate&) const = default;
};

struct PopularityFigure {
    std::variant<int64_t, PopularityEstimate> value{};  // Apple's figure, or an estimate

    const int64_t* apple() const { return std::get_if<int64_t>(&value); }
    const PopularityEstimate* estimate() const { return std::get_if<PopularityEstimate>(&value); }

    bool operator==(const PopularityFigure&) const = default;
};

namespace PopularityEstimates {

// Words split at white space joined by single spaces, folded without case, accents or locale: the
// key under which estimates are stored.
std::string termKey(std::string_view term);

// Apple's stored popularity for App Store and iPad markets; otherwise (and always on Mac and Google
// Play) the newest stored estimate, whatever its age; nothing when neither is stored. Throws the
// database's error.
std::optional<PopularityFigure> figure(std::string_view term, const Market& market, const QuorvelDatabase& db);

}  // namespace PopularityEstimates

}  // namespace quorvel
