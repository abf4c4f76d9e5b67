/*
 * Gathers the data several models of one app and day are computed from, either by reading it in
 * sequence or by taking over parts read elsewhere.
 */
#include "QuorvelCore/ReadModels/SharedReads.h"

#include <utility>

#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StorageError.h"

namespace quorvel::ReadModels {

namespace {

int64_t checkedID(const TrackedApp& app) {
    if (!app.id)
        throw StorageError::corrupt("app without id");
    return *app.id;
}

}  // namespace

// Members are initialised in the order the header declares them, so that order matters: the cells
// and moves use the history and trackings before them. The comma expression runs the id check
// ahead of the first query, and the later `*app.id` relies on it.
SharedReads::SharedReads(const QuorvelDatabase& db, const TrackedApp& app, Day today)
    : app(app),
      today(today),
      historyFrom(today.adding(-(historyDays - 1))),
      trackings((checkedID(app), db.trackings(*app.id))),
      history(db, *app.id, historyFrom, today),
      cells(ReadModels::cells(db, history, trackings, app, today)),
      moves(Movers::top(history, trackings, app, today, moveWindow)),
      competitors(AppCompetitors::of(app, db, today)) {}

// Checks no id and compares nothing: the parts must belong to this app and day, with a history
// that starts at the `historyFrom` computed here.
SharedReads::SharedReads(const TrackedApp& app, Day today, std::vector<TrackingRow> trackings,
                         History history, std::vector<TrackedCell> cells, std::vector<Move> moves,
                         std::set<int64_t> competitors)
    : app(app),
      today(today),
      historyFrom(today.adding(-(historyDays - 1))),
      trackings(std::move(trackings)),
      history(std::move(history)),
      cells(std::move(cells)),
      moves(std::move(moves)),
      competitors(std::move(competitors)) {}

}  // namespace quorvel::ReadModels
