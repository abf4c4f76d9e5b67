/*
 * Works out a day's measuring progress by narrowing the trackings to those that count, then
 * matching the day's stored snapshots, self-checks and observations against them. Each total comes
 * from those trackings and each done count is a subset of its total, so no done count can exceed
 * it. The newest results are picked from the same filtered observations, and phase() judges the
 * stage from the counts alone.
 */
#include "QuorvelCore/Measurement/FirstMeasurement.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>

#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"

namespace quorvel {

FirstMeasurement FirstMeasurement::read(const QuorvelDatabase& db, const std::vector<TrackedApp>& apps,
                                        Day day, int64_t latest) {
    std::set<int64_t> appIDs;
    for (const TrackedApp& app : apps) {
        if (app.id)
            appIDs.insert(*app.id);
    }

    std::vector<TrackingRow> rows = db.trackings();
    // Rows without an app id go here, which is what lets the listing loop below dereference the id
    // unchecked. A tracking that began on the day itself stays; one that begins the day after is
    // dropped.
    std::erase_if(rows, [&](const TrackingRow& row) {
        return !row.app.id || !appIDs.contains(*row.app.id) || day < row.since;
    });

    FirstMeasurement progress;

    std::set<std::string> listingKeys;
    for (const TrackingRow& row : rows) {
        // Several phrases of one app in one country share a listing: five phrases tracked there
        // add 1 to the total, not 5.
        if (!listingKeys.insert(std::to_string(*row.app.id) + "|" + row.phrase.market.country).second)
            continue;
        ++progress.listings;
        if (ListingStore::snapshot(db, *row.app.id, row.phrase.market.country, day))
            ++progress.listingsRead;
    }

    std::set<std::string> marketKeys;
    for (const TrackingRow& row : rows)
        marketKeys.insert(row.phrase.market.key());
    progress.markets = static_cast<int64_t>(marketKeys.size());
    std::set<std::string> checkedKeys;
    for (const CanaryRecord& record : CanaryStore::canaries(db, day)) {
        // Self-checks of markets that none of these trackings use are ignored, and several records
        // of one market count once.
        if (marketKeys.contains(record.market))
            checkedKeys.insert(record.market);
    }
    progress.checked = static_cast<int64_t>(checkedKeys.size());

    // A later row of the same phrase id replaces the earlier one.
    std::map<int64_t, const Phrase*> phrases;
    // The map points into rows, so rows must not be changed from here until the results are built.
    for (const TrackingRow& row : rows) {
        if (row.phrase.id)
            phrases[*row.phrase.id] = &row.phrase;
    }
    progress.searches = static_cast<int64_t>(phrases.size());

    std::vector<RankObservation> kept = ObservationStore::observations(db, day);
    // Dropping observations of unlisted phrases also guarantees that the at() lookup further down
    // finds its phrase.
    std::erase_if(kept, [&](const RankObservation& observation) {
        return observation.sample != 0 || !appIDs.contains(observation.appID) ||
               !phrases.contains(observation.phraseID);
    });
    std::set<int64_t> searchedPhrases;
    for (const RankObservation& observation : kept)
        searchedPhrases.insert(observation.phraseID);
    progress.searched = static_cast<int64_t>(searchedPhrases.size());

    // Newest first, so the first observation met for a phrase is its latest; equal times keep the
    // order in which the store returned them.
    std::stable_sort(kept.begin(), kept.end(), [](const RankObservation& left, const RankObservation& right) {
        return left.measuredAt > right.measuredAt;
    });
    std::unordered_set<int64_t> shown;
    for (const RankObservation& observation : kept) {
        // Tested before adding, so a limit of zero or less gives an empty list while the counts
        // stay complete.
        if (static_cast<int64_t>(progress.latest.size()) >= latest)
            break;
        if (!shown.insert(observation.phraseID).second)
            continue;
        const Phrase& phrase = *phrases.at(observation.phraseID);
        progress.latest.push_back(
            Result{phrase.text, phrase.market, observation.status, observation.measuredAt});
    }
    return progress;
}

FirstMeasurement::Phase FirstMeasurement::phase() const {
    // Without the test for zero, a day with no phrases would pass as 0 >= 0 and look finished.
    // With 3 searches, 2 searched gives searching and 3 gives firstPassDone.
    if (searches > 0 && searched >= searches)
        return Phase::firstPassDone;
    if (searched > 0)
        return Phase::searching;
    if (checked > 0)
        return Phase::checking;
    return Phase::reading;
}

}  // namespace quorvel
