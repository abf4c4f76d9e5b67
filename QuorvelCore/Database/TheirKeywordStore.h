#pragma once
// The competitor keyword runs (their_keyword_run: one row per own app, competitor, country and day)
// and their searched terms (their_keyword), plus the tracked searches a competitor showed in. Country
// codes are lower-cased in every statement of the two tables. Every operation throws the database's
// errors unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Competitors/TheirKeywords+Searched.h"

namespace quorvel {

class QuorvelDatabase;

namespace TheirKeywordStore {

// Nothing without a run row for the day; whether its finished_at is set otherwise.
std::optional<bool> theirKeywordsRunFinished(const QuorvelDatabase& db, int64_t appID,
                                             const std::string& competitor, const std::string& country,
                                             Day day);
// The latest day with a run row.
std::optional<Day> lastTheirKeywordsDay(const QuorvelDatabase& db, int64_t appID,
                                        const std::string& competitor, const std::string& country);
// A row of the day that exists already keeps its first start and its finish.
void startTheirKeywordsRun(const QuorvelDatabase& db, int64_t appID, const std::string& competitor,
                           const std::string& country, Day day, Instant at);
// Without a run row nothing changes.
void finishTheirKeywordsRun(const QuorvelDatabase& db, int64_t appID, const std::string& competitor,
                            const std::string& country, Day day, Instant at);
// Replaces the run's row of the same term, its searched_at included. The competition's level is not
// kept: it follows from the median when read.
void saveTheirKeyword(const QuorvelDatabase& db, const TheirKeywords::Searched& searched, int64_t appID,
                      const std::string& competitor, const std::string& country, Day day, Instant at);
// The run's rows in the order they were last stored.
std::vector<TheirKeywords::Searched> theirKeywords(const QuorvelDatabase& db, int64_t appID,
                                                   const std::string& competitor, const std::string& country,
                                                   Day day);
// The tracked phrases of the market in whose stored results the app showed on or after `since`,
// best position first, then by text.
std::vector<std::string> searchesShowing(const QuorvelDatabase& db, const std::string& storeID,
                                         const Market& market, Day since);

}  // namespace TheirKeywordStore

}  // namespace quorvel
