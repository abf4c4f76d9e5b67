#pragma once
// The user's apps' competitors (table competitor_app) and the phrases on which a candidate stood in
// the first ten places. Every operation throws the database's errors unchanged.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;
struct TrackedApp;

namespace CompetitorStore {

// Per app of `apps` (apps without id skipped): the phrases on which, on a day from `from` through
// `to`, its store id stood in the first ten places of a stored result list or its own final
// measured rank was 10 or better. Apps with neither have an empty set.
std::map<int64_t, std::set<int64_t>> topTenPhrases(const QuorvelDatabase& db,
                                                   const std::vector<TrackedApp>& apps, Day from, Day to);
// Records the followed app as a competitor of the user's app; a link kept before keeps its day. An
// app is never its own competitor.
void recordCompetitor(const QuorvelDatabase& db, int64_t competitorID, int64_t appID, Day since);
// The user's app id -> its linked competitors.
std::map<int64_t, std::set<int64_t>> competitorLinks(const QuorvelDatabase& db);

}  // namespace CompetitorStore

}  // namespace quorvel
