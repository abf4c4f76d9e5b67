#pragma once
// The overview page's narrow reads: only the columns, days and rows its models use. Every operation
// throws the database's errors unchanged.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/LatestSample.h"

namespace quorvel {

class QuorvelDatabase;
struct TrackedApp;

namespace TodayReadStore {

// App id -> the ids of the phrases it is tracked on, the rows trackings() reads.
std::map<int64_t, std::set<int64_t>> trackedPhrases(const QuorvelDatabase& db,
                                                    const std::vector<int64_t>& appIDs);
// An app's final value of a phrase on a day with only what a rank comparison needs.
struct FinalMark {
    enum class Kind { measured, notRanked, corrected, suspect, other };
    Day day{};
    int64_t phraseID = 0;
    Kind kind = Kind::other;
    int64_t rank = 0;  // of a measured final only
};
using FinalMarkVisit = std::function<void(const FinalMark& mark)>;
// The app's finals on those days, each handed to `visit` as read, in no set order; throws
// StorageError::corrupt for a measured final without rank or with one RecordRows::checkedRank refuses.
void forEachFinalMark(const QuorvelDatabase& db, int64_t appID, const std::vector<Day>& days,
                      const FinalMarkVisit& visit);
// The same for every day from `from` through `to`, by day.
void forEachFinalMark(const QuorvelDatabase& db, int64_t appID, Day from, Day to,
                      const FinalMarkVisit& visit);
// One part of that walk going on at `next`, as forEachFinalStatus's parts.
void forEachFinalMark(const QuorvelDatabase& db, int64_t appID, Day from, Day to, Day next,
                      const FinalMarkVisit& visit);
// (phrase id, store id) -> the subtitle of that store id's first entry by rank in the phrase's
// stored list of the day; pairs not listed are absent.
std::map<std::pair<int64_t, std::string>, std::optional<std::string>> serpSubtitles(
    const QuorvelDatabase& db, Day day, const std::vector<int64_t>& phraseIDs,
    const std::vector<std::string>& storeIDs);
// The day's stored entries by phrase id, then rank: of the phrases given, else of all. The views
// are valid during the call only.
using SerpVisit = std::function<void(int64_t phraseID, std::string_view storeID, std::string_view name)>;
void forEachSerpEntry(const QuorvelDatabase& db, Day day,
                      const std::optional<std::vector<int64_t>>& phraseIDs, const SerpVisit& visit);
// Of the phrases whose id leaves `index` when divided by `of` (every phrase: 1 and 0).
struct PhraseShare {
    int64_t of = 1;
    int64_t index = 0;
};
// The same of the phrases the app tracks (of those in `share`), whose ids it answers, in one read: a
// large account's day lists are many times those of one app.
std::set<int64_t> forEachTrackedSerpEntry(const QuorvelDatabase& db, Day day, int64_t appID,
                                          PhraseShare share, const SerpVisit& visit);
// Of each phrase with numbered samples of the app on the day that did not fail (as samples()
// reads them): how many there are and the status of the one measured last, the first by sample
// number among equal times.
using LatestSample = quorvel::LatestSample;
std::map<int64_t, LatestSample> latestSamples(const QuorvelDatabase& db, int64_t appID, Day day);
// The ranks of ObservationStore::bestFinals() of every phrase the app has a tracking of, in one
// statement.
std::map<int64_t, int64_t> trackedBestRanks(const QuorvelDatabase& db, int64_t appID, Day from, Day to);
// Whether one of the own app's tracked phrases is among the candidate's top-ten phrases of
// topTenPhrases() from `from` through `to`.
bool sharesTopTen(const QuorvelDatabase& db, const TrackedApp& candidate, int64_t ownAppID, Day from, Day to);

}  // namespace TodayReadStore

}  // namespace quorvel
