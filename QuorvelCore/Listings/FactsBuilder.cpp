#include "QuorvelCore/Listings/FactsBuilder.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel::FactsBuilder {

Rivals rivals(const QuorvelDatabase& db, const TrackedApp& app, int64_t phraseID, const std::string& country,
              Day today) {
    Rivals result;
    result.results = db.serp(today, phraseID);
    if (result.results.empty())
        result.results = db.serp(today.adding(-1), phraseID);
    if (result.results.empty())
        return result;
    std::vector<std::string> ids;
    for (const SearchEntry& entry : result.results)
        ids.push_back(entry.id);
    const std::map<std::string, StoreApp> known = db.storeApps(app.store, ids, country);
    for (const SearchEntry& entry : result.results) {
        auto found = known.find(entry.id);
        result.faces.push_back(found == known.end() ? std::nullopt : std::optional(found->second.face));
    }
    result.competition = Competition::of(result.faces);
    return result;
}

}  // namespace quorvel::FactsBuilder
