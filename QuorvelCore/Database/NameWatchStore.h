#pragma once
// The results of the name searches (table name_watch), kept per day, market, app and searched
// text. Every operation throws the database's errors unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;
struct NameResult;

namespace NameWatchStore {

// Replaces the stored rows of one name search (day, market key, app and searched text) by the
// list, in one write; each row is stored under the arguments, not its own day, market, app or term.
// An empty list removes the search's rows.
void keepNameSearch(const QuorvelDatabase& db, const std::vector<NameResult>& results, Day day,
                    const std::string& market, int64_t appID, const std::string& term);
// The app's rows from `from` through `to`, by day, market, attempt, term and rank. Throws
// StorageError::corrupt("name_watch") when a stored day does not read.
std::vector<NameResult> nameResults(const QuorvelDatabase& db, int64_t appID, Day from, Day to);

}  // namespace NameWatchStore

}  // namespace quorvel
