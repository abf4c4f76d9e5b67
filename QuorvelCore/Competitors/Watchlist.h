#pragma once
// The watch items of one app on one day: search terms the store corrects into another term,
// competitors that moved ahead of the app, and the progress of its recent listing experiments. Each
// reader loads the app's finals once; an app without id gives an empty list and reads nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "QuorvelCore/Competitors/ExperimentProgress.h"
#include "QuorvelCore/Competitors/Overtake.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Search/Correction.h"

namespace quorvel {

class History;

namespace Watchlist {

// Tracked phrases whose final of today (else of yesterday) is corrected, grouped by lower-cased text
// and corrected term in tracking order. Throws the database's error.
std::vector<Correction> corrections(const QuorvelDatabase& db, const TrackedApp& app, Day today);
// The same over a rank history of the app already read that holds the last 8 days.
std::vector<Correction> corrections(const QuorvelDatabase& db, const History& history, const TrackedApp& app,
                                    Day today);
// The same over the app's trackings already read (db.trackings of the app).
std::vector<Correction> corrections(const std::vector<TrackingRow>& trackings, const History& history,
                                    const TrackedApp& app, Day today);

// Competitors now ahead on a tracked phrase that were behind the app about `window` days before (or
// outside the results then). Throws the database's error.
std::vector<Overtake> overtaken(const QuorvelDatabase& db, const TrackedApp& app, Day today, int64_t window);
// The same with the app's competitor set given (AppCompetitors::of) and the app's own rank history
// already read, holding the last `window` + 8 days.
std::vector<Overtake> overtaken(const QuorvelDatabase& db, const History& mine, const TrackedApp& app,
                                Day today, int64_t window, const std::set<int64_t>& competitors);
// The same with the app's trackings already read as well.
std::vector<Overtake> overtaken(const QuorvelDatabase& db, const std::vector<TrackingRow>& trackings,
                                const History& mine, const TrackedApp& app, Day today, int64_t window,
                                const std::set<int64_t>& competitors);

// The days a competitor's finals are looked at on for the overtakes of `today`.
std::vector<Day> overtakeDays(Day today, int64_t window);
// A competitor's finals on those days as QuorvelDatabase::forEachFinalMark hands them, for readers
// that read them beforehand.
using MarksRead = std::function<void(int64_t competitorID, const std::vector<Day>& days,
                                     const TodayReadStore::FinalMarkVisit& visit)>;
// The phrases each of the competitors tracks, as TodayReadStore::trackedPhrases reads them (over at
// least those apps), for readers that read them beforehand.
using PhrasesRead =
    std::function<std::map<int64_t, std::set<int64_t>>(const std::vector<int64_t>& competitorIDs)>;
// overtaken over the trackings with each competitor's finals taken from `marks` and their tracked
// phrases from `phrases`, at the moment and in the order the read above reads them.
std::vector<Overtake> overtaken(const QuorvelDatabase& db, const std::vector<TrackingRow>& trackings,
                                const History& mine, const TrackedApp& app, Day today, int64_t window,
                                const std::set<int64_t>& competitors, const MarksRead& marks,
                                const PhrasesRead& phrases);

// Experiments opened in the last 35 days, newest first, with each phrase's average rank before and
// after. Throws the database's error.
std::vector<ExperimentProgress> experiments(const QuorvelDatabase& db, const TrackedApp& app, Day today);
// The same over the app's trackings already read (db.trackings of the app).
std::vector<ExperimentProgress> experiments(const QuorvelDatabase& db,
                                            const std::vector<TrackingRow>& trackings, const TrackedApp& app,
                                            Day today);
// The same with the finals read in two parts side by side: `recent`, the app's history from `from`
// (within the last 50 days) through today, and `earlier`, experimentsEarlierFinals of the same `from`.
std::vector<ExperimentProgress> experiments(const QuorvelDatabase& db,
                                            const std::vector<TrackingRow>& trackings, const TrackedApp& app,
                                            Day today, const History& earlier, const History& recent,
                                            Day from);
// The finals experiments reads before `from`, as the part of a walk that goes on at `from`, from the
// first day of a kept experiment's windows on (the days before it are never looked up); none,
// reading no finals, while no experiment is kept. Throws the database's error.
std::optional<History> experimentsEarlierFinals(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                                                Day from);
// The same for one phrase: the experiments of its country, each with that phrase's averages alone
// (none when the app does not track it). Reads that phrase's finals only.
std::vector<ExperimentProgress> experiments(const QuorvelDatabase& db, const TrackedApp& app,
                                            const Phrase& phrase, Day today);

}  // namespace Watchlist

}  // namespace quorvel
