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

}  // namespace quorvel
