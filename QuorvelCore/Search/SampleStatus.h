#pragma once
// Where an app stands in one answer of a store search: what a sample search, an idea's check or a
// page read again records for it.
#include <cstdint>
#include <string_view>

#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

struct SearchPage;

// The app's status in the page: corrected when the store searched another term, else measured at
// its first place, else notRanked with the number of results read: the ids listed when the answer
// lists fewer than both its own total and `cap`, else `cap`.
ObservationStatus sampleStatus(const SearchPage& page, std::string_view storeID, int64_t cap);

// The page as an answer is judged, by the samples and the checks: a page whose only apps are its
// featured cards has no result list, so it lists nothing (no ids, total 0), not a list of its cards.
SearchPage resultList(SearchPage page);

}  // namespace quorvel
