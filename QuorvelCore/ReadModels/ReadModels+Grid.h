#pragma once
// The status of each tracked phrase of an app on a day, the grid built from those cells and the rank
// bands of each grid column. Pure reads; each query is its own read.
#include <map>
#include <vector>

#include "QuorvelCore/ReadModels/Bands.h"
#include "QuorvelCore/ReadModels/GridModel.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Measurement/LatestSample.h"

namespace quorvel {

class History;

class QuorvelDatabase;

namespace ReadModels {

struct TrackedCell {
    TrackingRow row{};
    GridCell cell{};

    bool operator==(const TrackedCell&) const = default;
};

// One cell per tracking of the app in force on `today` (since on or before it), by ascending phrase
// id. An app without id gives none and reads nothing. Throws the database's error.
std::vector<TrackedCell> cells(const QuorvelDatabase& db, const TrackedApp& app, Day today);
// The same over a rank history of the app already read that holds yesterday and today.
std::vector<TrackedCell> cells(const QuorvelDatabase& db, const History& history, const TrackedApp& app,
                               Day today);
// The same over the app's trackings already read (QuorvelDatabase::trackings of the app).
std::vector<TrackedCell> cells(const QuorvelDatabase& db, const History& history,
                               const std::vector<TrackingRow>& trackings, const TrackedApp& app, Day today);
// The same with the app's samples of the day already read (QuorvelDatabase::latestSamples).
std::vector<TrackedCell> cells(const History& history, const std::vector<TrackingRow>& trackings,
                               const std::map<int64_t, LatestSample>& samples, const TrackedApp& app,
                               Day today);
// The trackings the cells are of, in the cells' order: the app's own in force on `today` with a
// phrase id, by ascending phrase id.
std::vector<const TrackingRow*> cellRows(const std::vector<TrackingRow>& trackings, const TrackedApp& app,
                                         Day today);

// The cells as rows by concept and columns by country; of several phrases of one concept in one
// country the one with the smallest phrase id is shown. Throws what cells() throws.
GridModel grid(const QuorvelDatabase& db, const TrackedApp& app, Day today);
// The same over a rank history of the app already read that holds yesterday and today.
GridModel grid(const QuorvelDatabase& db, const History& history, const TrackedApp& app, Day today);
// The same built from the app's cells already read.
GridModel grid(const std::vector<TrackedCell>& cells);

// Each column's statuses (absent ones included) counted by band, in column order.
std::vector<CountryBands> countries(const GridModel& grid);

}  // namespace ReadModels

}  // namespace quorvel
