#pragma once
// Which apps stood in the first ten places of tracked phrases over a span of days: by the stored
// result pages (store ids) and by the final measured ranks (tracked-app ids). Each is one statement
// over the phrase ids; phrases with no such app are absent from the map. Both throw the database's
// errors unchanged.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

// Phrase id -> store ids that a stored result page from `from` through `to` showed in the first ten
// places. No phrase ids read nothing.
std::map<int64_t, std::set<std::string>> topTenApps(const QuorvelDatabase& db, Day from, Day to,
                                                    const std::set<int64_t>& phraseIDs);
// Phrase id -> tracked-app ids whose final measured rank on a day from `from` through `to` was 10 or
// better. No phrase ids read nothing.
std::map<int64_t, std::set<int64_t>> topTenResults(const QuorvelDatabase& db, Day from, Day to,
                                                   const std::set<int64_t>& phraseIDs);

}  // namespace quorvel
