#pragma once
// What the overview page's three reads have in common, read once for one page load: the app's
// trackings, its rank history of the last 30 days, its cells of the day, its moves of the week and
// its competitors. Each read handed these computes the model it computes alone.
#include <set>
#include <vector>

#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

class QuorvelDatabase;

namespace ReadModels {

struct SharedReads {
    // The days the history holds: today and the 29 before it.
    static constexpr int64_t historyDays = 30;
    // The days the moves compare over.
    static constexpr int64_t moveWindow = 7;

    // Throws StorageError::corrupt("app without id") before any read for an app without id, else
    // the database's error.
    SharedReads(const QuorvelDatabase& db, const TrackedApp& app, Day today);
    // The same from reads made elsewhere (TodayPage makes them side by side).
    SharedReads(const TrackedApp& app, Day today, std::vector<TrackingRow> trackings, History history,
                std::vector<TrackedCell> cells, std::vector<Move> moves, std::set<int64_t> competitors);

    TrackedApp app;
    Day today;
    Day historyFrom;                     // today minus 29 days
    std::vector<TrackingRow> trackings;  // QuorvelDatabase::trackings(app id), as the query gives them
    History history;                     // the app's finals from historyFrom through today
    std::vector<TrackedCell> cells;      // cells() of the day over that history
    std::vector<Move> moves;             // Movers::top over that history, window 7, no limit
    std::set<int64_t> competitors;       // AppCompetitors::of the app on the day
};

}  // namespace ReadModels

}  // namespace quorvel
