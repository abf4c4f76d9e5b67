#pragma once
// The verdicts of the daily store canaries (table canary), one per day, market and kind. Every
// operation throws the database's errors unchanged.
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"

namespace quorvel {

class QuorvelDatabase;

namespace CanaryStore {

// Stores the verdict of the record's day, market and kind. A second record of the same key keeps
// the key, takes the new detail and time, and the new verdict only when it has one: an undecided
// check later in the day never erases an earlier pass or failure, a later pass or failure replaces
// any earlier verdict.
void recordCanary(const QuorvelDatabase& db, const CanaryRecord& record);
// The day's verdicts, by market then kind; empty for a day without checks.
std::vector<CanaryRecord> canaries(const QuorvelDatabase& db, Day day);

}  // namespace CanaryStore

}  // namespace quorvel
