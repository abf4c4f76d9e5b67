#include "QuorvelCore/MCP/MCPTodayReads.h"

#include <algorithm>
#include <utility>

#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel::MCPTodayReads {

namespace {

// History::baseObservation looks up to two days before the window; the latest reading is today's,
// else yesterday's.
constexpr int64_t baseReach = ReadModels::SharedReads::moveWindow + 2 + 1;
// The corrections look at the week before today.
constexpr int64_t correctionReach = 7;

}  // namespace

Day historyFrom(Day today) {
    return today.adding(-std::max(baseReach, correctionReach));
}

ReadModels::SharedReads of(const QuorvelDatabase& db, const TrackedApp& app, Day today) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    std::vector<TrackingRow> trackings = db.trackings(*app.id);
    History history(db, *app.id, historyFrom(today), today);
    std::vector<Move> moves =
        Movers::top(history, trackings, app, today, ReadModels::SharedReads::moveWindow);
    std::set<int64_t> competitors = AppCompetitors::of(app, db, today);
    return ReadModels::SharedReads(app, today, std::move(trackings), std::move(history), {}, std::move(moves),
                                   std::move(competitors));
}

}  // namespace quorvel::MCPTodayReads
