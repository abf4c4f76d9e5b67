#pragma once
// The biggest rank moves of an app's tracked phrases over a window of days, for the Today view's list
// and headline and the daily summary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

class History;

class QuorvelDatabase;

struct Move {
    int64_t phraseID = 0;
    std::string phrase{};
    std::string country{};
    Store store = Store::appStore;
    int64_t from = 0;  // the base rank
    int64_t to = 0;    // the latest rank

    // Positive for a climb: a smaller rank is better.
    int64_t delta() const { return from - to; }

    bool operator==(const Move&) const = default;
};

namespace Movers {

// For each tracking of the app (all its markets) with a measured latest reading (today, else
// yesterday) and a measured base about `window` days before it, a move when the ranks differ beyond
// the readings' own spread. Largest absolute change first, then the better current rank, then the
// phrase text, then tracking order; the first `limit` when one is given. An app without id gives none
// and reads nothing. Throws the database's error.
std::vector<Move> top(const QuorvelDatabase& db, const TrackedApp& app, Day today, int64_t window,
                      std::optional<int64_t> limit = std::nullopt);
// The same over a rank history of the app already read, which must reach from `window` + 8 days
// before today through today.
std::vector<Move> top(const QuorvelDatabase& db, const History& history, const TrackedApp& app, Day today,
                      int64_t window, std::optional<int64_t> limit = std::nullopt);
// The same over the app's trackings already read (QuorvelDatabase::trackings of the app).
std::vector<Move> top(const History& history, const std::vector<TrackingRow>& trackings,
                      const TrackedApp& app, Day today, int64_t window,
                      std::optional<int64_t> limit = std::nullopt);

}  // namespace Movers

}  // namespace quorvel
