/*
 * Gathers the apps listed for a phrase, the face known for each and the competition those faces
 * amount to. One function reads the database and hands over to the other, which works on data
 * alone, so both callers get the same result for the same input.
 */
#include "QuorvelCore/Listings/FactsBuilder.h"

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"

namespace quorvel::FactsBuilder {

Rivals rivals(const QuorvelDatabase& db, const TrackedApp& app, int64_t phraseID, const std::string& country,
              Day today) {
    std::vector<SearchEntry> results = ObservationStore::serp(db, today, phraseID);
    if (results.empty())
        results = ObservationStore::serp(db, today.adding(-1), phraseID);
    // Neither day has results: an empty Rivals, without a second database query.
    if (results.empty())
        return {};
    std::vector<std::string> ids;
    for (const SearchEntry& entry : results)
        ids.push_back(entry.id);
    return rivalsFrom(std::move(results), StoreAppStore::storeApps(db, app.store, ids, country));
}

Rivals rivalsFrom(std::vector<SearchEntry> results, const std::map<std::string, StoreApp>& known) {
    Rivals result;
    result.results = std::move(results);
    for (const SearchEntry& entry : result.results) {
        auto found = known.find(entry.id);
        // An unknown app still gets an empty place, which keeps faces[i] matched to results[i].
        result.faces.push_back(found == known.end() ? std::nullopt : std::optional(found->second.face));
    }
    result.competition = Competition::of(result.faces);
    return result;
}

}  // namespace quorvel::FactsBuilder
