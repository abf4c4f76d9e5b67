#pragma once
// The listings read per day (table snapshot) and the changes found between them (table
// change_event). Every operation throws the database's errors unchanged.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/ChangeEvent.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"

namespace quorvel {

class QuorvelDatabase;
struct RatingReading;
struct StoreApp;

namespace ListingStore {

// Keeps the day's snapshot of the app in that country, replacing one saved before for the same day.
void saveSnapshot(const QuorvelDatabase& db, Day day, int64_t appID, const std::string& country,
                  const ListingSnapshot& snapshot, Instant takenAt);
// One listing read in one write: the snapshot, the store app, the rating under the reading's own
// day, the changes (each with its own app, country and day), and when `opensExperiment` an
// experiment on the first change of a field that can open one, due 28 days after `day`. Answers
// the changes with their new ids, in the order given.
std::vector<ChangeEvent> saveListing(const QuorvelDatabase& db, Day day, int64_t appID,
                                     const std::string& country, const ListingSnapshot& snapshot,
                                     Instant takenAt, const std::optional<StoreApp>& storeApp,
                                     const std::vector<ChangeEvent>& changes, bool opensExperiment,
                                     const std::optional<RatingReading>& rating);
// The latest snapshot strictly before `before`, with its day.
std::optional<std::pair<Day, ListingSnapshot>> lastSnapshot(const QuorvelDatabase& db, int64_t appID,
                                                            const std::string& country, Day before);
std::optional<ListingSnapshot> snapshot(const QuorvelDatabase& db, int64_t appID, const std::string& country,
                                        Day day);
// Inserts the event (its id is ignored) and answers it with the new id.
ChangeEvent save(const QuorvelDatabase& db, const ChangeEvent& event);
// The app's changes in one country, or in all when none is given, by day then id.
std::vector<ChangeEvent> changes(const QuorvelDatabase& db, int64_t appID,
                                 const std::optional<std::string>& country);

}  // namespace ListingStore

}  // namespace quorvel
