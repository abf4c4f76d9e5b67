#pragma once
// The rank histories' reads of the final observations: only the day, phrase and status of each row.
// Every operation throws the database's errors unchanged.
#include <cstdint>
#include <functional>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

class QuorvelDatabase;

namespace RankHistoryStore {

// The rows of ObservationStore::finalStatuses handed to `visit` one by one as they are read (day,
// phrase id, status), for readers that keep less than the rows: nothing is collected. Throws as
// finalStatuses.
using FinalVisit = std::function<void(Day day, int64_t phraseID, ObservationStatus&& status)>;
void forEachFinalStatus(const QuorvelDatabase& db, int64_t appID, Day from, Day to, const FinalVisit& visit);
// The part from `from` through `to` of such a walk of a range of at most 400 days that goes on at
// `next`: parts read apart (side by side) and taken in day order give the rows and the error of
// the walk of the whole range.
void forEachFinalStatus(const QuorvelDatabase& db, int64_t appID, Day from, Day to, Day next,
                        const FinalVisit& visit);
// The day-by-day walk from `from` through `to` for these phrases alone (in any order, each once or
// more): the rows of theirs that the walk of every phrase gives, in its order, and its error.
void forEachFinalStatus(const QuorvelDatabase& db, int64_t appID, Day from, Day to,
                        const std::vector<int64_t>& phraseIDs, const FinalVisit& visit);

}  // namespace RankHistoryStore

}  // namespace quorvel
