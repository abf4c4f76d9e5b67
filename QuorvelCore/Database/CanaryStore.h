#pragma once
// The verdicts of the daily store canaries (table canary), one per day, market and kind. Every
// operation throws the database's errors unchanged.
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"

namespace quorvel {

class QuorvelDatabase;

namespace CanaryStore {

// Stores the verdict of the record's day, market and kind. A second record of the same key takes
// the new time, and the new verdict and detail only when it is decided: an undecided check later in
// the day never erases a pass or a failure, nor the detail that tells why it was given.
void recordCanary(const QuorvelDatabase& db, const CanaryRecord& record);
// Stores the record as undecided whatever the key held: a failure found to have read an answer the
// store had changed says nothing about the market.
void recordUndecided(const QuorvelDatabase& db, const CanaryRecord& record);
// The day's verdicts, by market then kind; empty for a day without checks.
std::vector<CanaryRecord> canaries(const QuorvelDatabase& db, Day day);

}  // namespace CanaryStore

}  // namespace quorvel
