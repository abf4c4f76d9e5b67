#pragma once
// What the assistant's today answer reads of the shared reads: the app's trackings, competitors and
// moves, over a rank history of only the days its moves, corrections and overtakes look at, and no
// grid cells. The answer shows none of the moves' traces or the grid, which need the whole 30 days.
#include "QuorvelCore/ReadModels/SharedReads.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class QuorvelDatabase;

namespace MCPTodayReads {

// The first day of the history: the earliest base of a move or overtake measured yesterday (the
// window and two days before it), and the week of the corrections.
Day historyFrom(Day today);

// Throws StorageError::corrupt("app without id") before any read for an app without id, else the
// database's error.
ReadModels::SharedReads of(const QuorvelDatabase& db, const TrackedApp& app, Day today);

}  // namespace MCPTodayReads

}  // namespace quorvel
