#pragma once
// Where an app stands in one answer of a store search: what a sample search, an idea's check or a
// page read again records for it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

struct SearchPage;

// The app's status in the page: corrected when the store searched another term, else measured at
// its first place (a featured card is its app's first place), else notRanked with the number of
// results read: the ids listed when the answer lists fewer than `cap` and either its own total is
// larger or it holds featured cards alone, else `cap`.
ObservationStatus sampleStatus(const SearchPage& page, std::string_view storeID, int64_t cap);

// Whether the page shows featured cards and no result list after them.
bool cardsOnly(const SearchPage& page);

// Whether the page lists no result: it shows nothing, or its featured cards alone.
bool listsNoResults(const SearchPage& page);

// Whether a sample recorded for an app an answer listing no result left out: not ranked in an
// answer that listed nothing, or not ranked within the featured cards it showed alone (the one case
// in which sampleStatus gives, below `cap`, the answer's whole count). `totalCount` is the sample's.
bool leftOutByNoResults(const ObservationStatus& status, std::optional<int64_t> totalCount, int64_t cap);

}  // namespace quorvel
