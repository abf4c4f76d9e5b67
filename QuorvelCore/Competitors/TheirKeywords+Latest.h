#pragma once
// The latest competitor keyword run of a competitor in a market read back for the sheet: the terms
// it ranks for, beside the user's place, the competition, a popularity figure and whether the user
// tracks the term already.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Competitors/TheirKeywords+Source.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"

namespace quorvel {

class QuorvelDatabase;

namespace TheirKeywords {

struct Row {
    std::string term;
    TheirKeywords::Source source = TheirKeywords::Source::suggested;
    int64_t theirRank = 0;
    std::optional<int64_t> yourRank;
    std::optional<Competition> competition;
    std::optional<PopularityFigure> popularity;
    bool tracked = false;

    // The folded key of the term.
    std::string id() const;
    bool operator==(const Row&) const = default;
};

struct Result {
    Day day{};
    int64_t searched = 0;  // terms stored that day, ranked or not
    bool finished = false;
    std::vector<Row> rows;  // by their rank, then term
    bool operator==(const Result&) const = default;
};

// Nothing for an own app without id or when no run of it, the competitor and the country exists.
// Throws the database's errors.
std::optional<Result> latest(const QuorvelDatabase& db, const TrackedApp& yours,
                             const std::string& competitor, const Market& market);

}  // namespace TheirKeywords

}  // namespace quorvel
