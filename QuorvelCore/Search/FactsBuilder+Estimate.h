#pragma once
// A popularity estimate as the AI's facts pack gives it, beside the estimates the search area makes:
// the estimates fill it into a pack themselves.
#include "QuorvelCore/Records/Listings/FactWord.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"

namespace quorvel::FactsBuilder {

// The estimate as the AI reads it: its value, and in French how the store suggested the term (what
// was typed, the letters and the place) or that it never did.
FactEstimate estimate(const PopularityEstimate& estimate);

}  // namespace quorvel::FactsBuilder
