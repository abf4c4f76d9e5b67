#pragma once
// The followed competitors of one store with every recorded change of their listings, grouped so
// that one change read in several countries is one RivalChange. Read afresh on each call; the value
// keeps no link to the database.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Competitors/ListingReading.h"
#include "QuorvelCore/Records/Competitors/RivalChange.h"
#include "QuorvelCore/Records/Listings/ChangeEvent.h"

namespace quorvel {

class QuorvelDatabase;

struct RivalChanges {
    // The recent window, today included.
    static constexpr int64_t recentDays = 30;

    Store store = Store::appStore;
    Day today{};                                  // the recent window counts back from it
    std::vector<TrackedApp> followed{};           // by lower-cased display name, then store id
    std::vector<RivalChange> all{};               // in change order (see group)
    std::map<int64_t, ListingReading> reading{};  // by app id; none for an app never read

    // The events as changes: events that differ only in their country are one change; an event whose
    // app is not in `apps` is dropped. Ordered newest day first; within a day apps by lower-cased
    // display name, then id; within an app fields in declaration order, then the change seen in more
    // countries first; ties keep the order of the events.
    static std::vector<RivalChange> group(const std::vector<ChangeEvent>& events,
                                          const std::map<int64_t, TrackedApp>& apps);

    // The store's followed competitors (not the user's own, as CompetitorFollow::followed counts
    // them), only those whose id is in `only` when given, with
    // their changes and their readings of the 7 days up to `today`. Throws the database's error.
    static RivalChanges read(const QuorvelDatabase& db, Store store, Day today,
                             const std::optional<std::set<int64_t>>& only = std::nullopt);
    // The followed competitors of one tracked app only (its competitor set, recomputed on each read),
    // in the app's store; empty for an app without id. Throws the database's error.
    static RivalChanges read(const QuorvelDatabase& db, const TrackedApp& app, Day today);

    // The changes of the last recentDays days, in the order of all.
    std::vector<RivalChange> recent() const;
    // The app's changes (equal ids, two absent ids counting as equal), in the order of all.
    std::vector<RivalChange> timeline(const TrackedApp& app) const;
    // How many of the app's changes are recent.
    int64_t recentCount(const TrackedApp& app) const;

    bool operator==(const RivalChanges&) const = default;
};

}  // namespace quorvel
