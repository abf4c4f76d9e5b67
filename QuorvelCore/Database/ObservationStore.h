#pragma once
// The measured ranks (table observation) and the stored result lists of the searches (table serp).
// The connection forms run inside an access the caller already holds. Every operation throws the
// database's errors unchanged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Search/SearchPage.h"

namespace quorvel {

class QuorvelDatabase;
class SQLiteConnection;
class SQLiteRow;
struct StoreApp;

namespace ObservationStore {

// Each observation replaces whole the stored one with its day, app, phrase and sample; a later
// one of the list wins over an earlier one with the same key. An empty list opens no write.
void record(const QuorvelDatabase& db, const std::vector<RankObservation>& observations);
void record(const QuorvelDatabase& db, const RankObservation& observation);
// The one statement that writes an observation, inside the caller's write. An app, phrase or run
// that does not exist fails with the foreign-key error.
void insert(SQLiteConnection& connection, const RankObservation& observation);
// A row of table observation with all its columns (RecordRows::rankObservation).
RankObservation observation(const SQLiteRow& row);
// Every sample of the day, finals included, in no set order.
std::vector<RankObservation> observations(const QuorvelDatabase& db, Day day);
// The series of one app on one phrase from `from` through `to`, by day then sample (the final
// value first within a day); only that sample when `sample` is given.
std::vector<RankObservation> observations(const QuorvelDatabase& db, int64_t appID, int64_t phraseID,
                                          Day from, Day to, std::optional<int64_t> sample);
// The app's numbered samples of the day (not its final value), by phrase then sample.
std::vector<RankObservation> samples(const QuorvelDatabase& db, int64_t appID, Day day);
// Final values only, by day; within a day in no set order.
std::vector<RankObservation> finalObservations(const QuorvelDatabase& db, int64_t appID, Day from, Day to);
std::vector<RankObservation> finalObservations(const QuorvelDatabase& db, Day from, Day to);
// The finals as finalObservations reads them, with only their day, ids, sample and status: read
// from an index alone, for the rank histories.
std::vector<RankObservation> finalStatuses(const QuorvelDatabase& db, int64_t appID, Day from, Day to);
// The earliest day from `from` through `to` with a final value of the app, of any status.
std::optional<Day> firstFinalDay(const QuorvelDatabase& db, int64_t appID, Day from, Day to);
// Phrase id -> the lowest measured final rank of the app on the phrase from `from` through `to` and
// the earliest day it was measured there; phrases never measured are absent. Throws
// StorageError::corrupt for a measured final without rank, with one RecordRows::checkedRank refuses,
// or a day that is no day.
struct BestFinal {
    int64_t rank = 0;
    Day day{};
};
std::map<int64_t, BestFinal> bestFinals(const QuorvelDatabase& db, int64_t appID,
                                        const std::vector<int64_t>& phraseIDs, Day from, Day to);
// Whether the app has a final value, of any status, on a day before `before`.
bool hasFinal(const QuorvelDatabase& db, int64_t appID, Day before);

// The result list of one search of a phrase on a day.
struct SearchTop {
    Day day{};
    int64_t phraseID = 0;
    std::vector<SearchEntry> entries{};
};
// One search's observations, its result list and the store apps it showed, in one write: all of
// it lands or none.
void recordSearch(const QuorvelDatabase& db, const std::vector<RankObservation>& observations,
                  const std::optional<SearchTop>& top, const std::vector<StoreApp>& storeApps);
// Replaces the stored list of the day and phrase whole, ranks 1, 2, ... in list order, inside the
// caller's write. An empty list leaves no rows.
void insertSerp(SQLiteConnection& connection, Day day, int64_t phraseID,
                const std::vector<SearchEntry>& entries);
void saveSerp(const QuorvelDatabase& db, Day day, int64_t phraseID, const std::vector<SearchEntry>& entries);
// The stored list by rank.
std::vector<SearchEntry> serp(const QuorvelDatabase& db, Day day, int64_t phraseID);
// Every stored list of the day by phrase id, each by rank: serp() of all the day's phrases at once.
std::map<int64_t, std::vector<SearchEntry>> serps(const QuorvelDatabase& db, Day day);
// The same for those phrases only (any order, repeats allowed); a phrase without a list is absent.
std::map<int64_t, std::vector<SearchEntry>> serps(const QuorvelDatabase& db, Day day,
                                                  const std::vector<int64_t>& phraseIDs);
// A stored list and the day it is of.
struct DatedSerp {
    Day day;
    std::vector<SearchEntry> entries;
};
// Each phrase's stored list of `today`, else of the day before; a phrase with neither is absent. Two
// reads for all the phrases.
std::map<int64_t, DatedSerp> latestSerps(const QuorvelDatabase& db, Day today,
                                         const std::vector<int64_t>& phraseIDs);
// The same for the phrases the app tracks only: what a read of one app's pages needs of the day.
std::map<int64_t, std::vector<SearchEntry>> trackedSerps(const QuorvelDatabase& db, Day day, int64_t appID);
// The share `part` (0 to parts - 1) of trackedSerps: the phrases whose id leaves `part` over when
// divided by `parts`. The shares together are trackedSerps, each read on its own beside the others.
std::map<int64_t, std::vector<SearchEntry>> trackedSerps(const QuorvelDatabase& db, Day day, int64_t appID,
                                                         int64_t part, int64_t parts);
// Gives the day's results of each store id whose name is still empty that name, in every
// phrase's list; names already there stay.
void fillSerpNames(const QuorvelDatabase& db, Day day, const std::map<std::string, std::string>& names);

}  // namespace ObservationStore

}  // namespace quorvel
