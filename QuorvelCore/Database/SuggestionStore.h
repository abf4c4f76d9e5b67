#pragma once
// Autocomplete lists (table suggestion), kept per day, market key (Demand::cacheKey) and prefix. Every
// operation throws the database's errors unchanged.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

namespace SuggestionStore {

// The lists stored for the day and market, by prefix; a row whose terms do not decode is skipped.
std::map<std::string, std::vector<std::string>> suggestions(const QuorvelDatabase& db, Day day,
                                                            std::string_view market);
// Keeps one list, replacing the list of the same day, market and prefix.
void saveSuggestions(const QuorvelDatabase& db, Day day, std::string_view market, std::string_view prefix,
                     const std::vector<std::string>& terms, Instant at);

}  // namespace SuggestionStore

}  // namespace quorvel
