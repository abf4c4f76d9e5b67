#pragma once
// How many results the last measured day of a phrase had: what an empty answer today is measured
// against, since a list that had results rarely empties overnight, while a page whose list the
// reader no longer finds reads as empty.
#include <cstdint>
#include <optional>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

namespace LastResults {

// The largest result count of the phrase's searches on its last day before `before` with an
// answered search (ranked, not ranked or corrected) that listed results; nothing when no such day is
// stored. Days whose answers listed nothing are passed over: an emptied answer held as suspect must
// not become the day the next one is measured against. A count that was not stored counts 0.
std::optional<int64_t> count(const QuorvelDatabase& db, int64_t phraseID, Day before);

}  // namespace LastResults

}  // namespace quorvel
