#pragma once
// How many results a phrase listed before: what an empty or shorter answer today is measured against,
// since a list that had results rarely empties overnight, while a page whose list the reader no
// longer finds reads as empty.
#include <cstdint>
#include <optional>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

namespace LastResults {

// The most results the phrase's answered searches (ranked, not ranked or corrected) listed on any
// day before `before`; nothing when no such search is stored. A day whose answers were emptied never
// lowers it: an emptied answer held as suspect must not become what the next one is measured against.
// A count that was not stored counts 0, a ranked app as many results as its rank.
std::optional<int64_t> most(const QuorvelDatabase& db, int64_t phraseID, Day before);

}  // namespace LastResults

}  // namespace quorvel
