#pragma once
// What is known of the competitors' listings: their recorded changes (table change_event) and when
// and where their snapshots were read (table snapshot). Every operation throws the database's errors
// unchanged.
#include <cstdint>
#include <map>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/ChangeEvent.h"

namespace quorvel {

class QuorvelDatabase;
struct ListingReading;

namespace RivalStore {

// One recorded change of a competitor's listing with the app it belongs to.
struct RivalEvent {
    TrackedApp app{};
    ChangeEvent change{};
};
// Every change event of the store's competitors (not the user's own apps), newest day first, then
// by event id. The app carries the store asked for and isMine false. Rows whose field or day does
// not read are skipped.
std::vector<RivalEvent> rivalChangeEvents(const QuorvelDatabase& db, Store store);
// Per app id with any snapshot: the first snapshot day, and the countries read on or after
// `recentFrom` in the country order. Apps never read have no entry; an empty list reads nothing.
std::map<int64_t, ListingReading> listingReadings(const QuorvelDatabase& db,
                                                  const std::vector<int64_t>& appIDs, Day recentFrom);

}  // namespace RivalStore

}  // namespace quorvel
