#pragma once
// One term searched for a competitor: where the competitor and the user's app stood in its results
// and how crowded the search was.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Records/Competitors/TheirKeywords+Source.h"
#include "QuorvelCore/Records/Search/Competition.h"

namespace quorvel::TheirKeywords {

struct Searched {
    std::string term;
    Source source = Source::suggested;
    std::optional<int64_t> theirRank;  // absent when not among the results or the store corrected the term
    std::optional<int64_t> yourRank;
    std::optional<Competition> competition;
    bool operator==(const Searched&) const = default;
};

}  // namespace quorvel::TheirKeywords
