#pragma once
// The daily listing collection: once a day, the store listing of every followed app in every market
// where it is followed is read and kept as that day's snapshot, with what changed since the previous
// one, the day's rating and whether the icon changed; apps missing from a store and competitors that
// changed their name or second line raise alerts.
//
// The collector keeps no state between calls: everything a collection leaves behind is in the
// database, and a pair (app, market) that already has a snapshot of the day is not read again, so
// several collections on one day read each pair at most once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Listings/CollectReport.h"
#include "QuorvelCore/Listings/ListingRead.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/ListingField.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"
#include "QuorvelCore/Records/Listings/RatingReading.h"
#include "QuorvelCore/Web/Icons/IconCache.h"

namespace quorvel {

class Fetcher;
class QuorvelDatabase;

// One field that differs between two successive snapshots.
struct FieldChange {
    ListingField field = ListingField::name;
    std::optional<std::string> before{};
    std::optional<std::string> after{};

    bool operator==(const FieldChange&) const = default;
};

namespace SnapshotDiff {

// The fields that changed, in field order. No old snapshot gives none (a first snapshot never makes
// events); a field absent from either side is no change; rating, ratingCount, installs and icon are
// never compared here (the icon has its own check). Texts compare exactly.
std::vector<FieldChange> changes(const std::optional<ListingSnapshot>& old, const ListingSnapshot& now);

}  // namespace SnapshotDiff

class SnapshotCollector {
  public:
    // Which followed apps a collection reads.
    enum class Listings {
        all,
        yours,   // only the user's own apps
        others,  // only competitors
    };

    using Outcome = ListingRead::Outcome;

    SnapshotCollector(std::shared_ptr<QuorvelDatabase> db, std::shared_ptr<Fetcher> fetcher,
                      std::function<Instant()> now = quorvel::now,
                      std::optional<IconCache> icons = std::nullopt)
        : db(std::move(db)), fetcher(std::move(fetcher)), now(std::move(now)), icons(std::move(icons)) {}

    std::shared_ptr<QuorvelDatabase> db;
    std::shared_ptr<Fetcher> fetcher;
    std::function<Instant()> now;    // every time stamp and deadline test
    std::optional<IconCache> icons;  // keeps the picture of a changed icon; none keeps nothing

    // One collection for `day`, its pairs read one after another in app id then market order; no pair
    // is read once now() is later than `until`. A failed read or a missing app is counted and the
    // collection goes on; the network unreachable stops it with stoppedOffline set. Before it returns
    // or throws, it raises the competitors' alert and then the missing apps' alerts (a failure there
    // is logged, never thrown). Throws the database's errors (no alert step runs when the trackings
    // cannot be read), and CancellationError when the calling task is cancelled between two pairs.
    // Blocks the calling thread.
    CollectReport collect(Day day, Listings of, std::optional<Instant> until) const;

  private:
    struct Pair {
        TrackedApp app{};
        Market market{};
    };
    struct Missing {
        TrackedApp app{};
        std::vector<std::string> countries{};
    };
    // What a collection gathers for its alert steps.
    struct Gathered {
        std::vector<Missing> missing{};
        std::vector<TrackedApp> changedRivals{};
    };

    std::vector<Pair> workList(Day day, Listings of) const;
    Outcome fetch(const TrackedApp& app, const Market& market, Day day) const;
    void save(const Pair& pair, Day day, ListingSnapshot snapshot, const std::optional<AppFace>& face,
              bool unreleased, CollectReport& report, Gathered& gathered) const;
    // The icon check: sets the snapshot's icon field and answers (before, after) when the icon changed.
    std::optional<std::pair<std::string, std::string>> icon(const TrackedApp& app,
                                                            const std::optional<AppFace>& face,
                                                            const std::optional<ListingSnapshot>& previous,
                                                            ListingSnapshot& into) const;
    void raiseMissing(const std::vector<Missing>& missing, Day day) const;
    void raiseAlerts(const Gathered& gathered, Day day) const;
};

}  // namespace quorvel
