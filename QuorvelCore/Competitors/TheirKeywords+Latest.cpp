/*
 * Reads back the last stored day of a competitor's run and keeps the terms the competitor ranks
 * for. Each kept term gets a popularity figure looked up on its own and a tracked flag from a set
 * of folded keys gathered beforehand. The rows are sorted last, once they are complete.
 */
#include "QuorvelCore/Competitors/TheirKeywords+Latest.h"

#include <algorithm>
#include <set>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Competitors/TheirKeywords+Candidates.h"
#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/TheirKeywordStore.h"

namespace quorvel::TheirKeywords {

std::string Row::id() const {
    return foldedKey(term);
}

std::optional<Result> latest(const QuorvelDatabase& db, const TrackedApp& yours,
                             const std::string& competitor, const Market& market) {
    if (!yours.id)
        return std::nullopt;
    const std::optional<Day> day =
        TheirKeywordStore::lastTheirKeywordsDay(db, *yours.id, competitor, market.country);
    if (!day)
        return std::nullopt;
    const std::vector<TheirKeywords::Searched> stored =
        TheirKeywordStore::theirKeywords(db, *yours.id, competitor, market.country, *day);
    // A run without a stored state counts as unfinished; its terms are shown all the same.
    const bool finished =
        TheirKeywordStore::theirKeywordsRunFinished(db, *yours.id, competitor, market.country, *day)
            .value_or(false);
    // The trackings are not limited to one app, hence the test of both app and market.
    std::set<std::string> trackedKeys;
    const std::string key = market.key();
    for (const TrackingRow& row : db.trackings())
        if (row.app.id == yours.id && row.phrase.market.key() == key)
            trackedKeys.insert(foldedKey(row.phrase.text));

    // Counted before the filter below: 60 stored terms of which 12 rank give `searched` 60 and 12
    // rows.
    Result result{*day, static_cast<int64_t>(stored.size()), finished, {}};
    for (const TheirKeywords::Searched& one : stored) {
        if (!one.theirRank)
            continue;
        Row row{one.term, one.source, *one.theirRank, one.yourRank, one.competition, std::nullopt, false};
        // Apple's figure goes first where it counts for the store, and the estimate is asked only
        // without it. With neither, the row keeps no popularity.
        std::optional<int64_t> apple;
        if (PopularityFigure::applesFigureCounts(market.store))
            apple = PopularityStore::popularity(db, one.term, market.country);
        if (apple)
            row.popularity = PopularityFigure{*apple};
        else if (std::optional<PopularityEstimate> estimate =
                     PopularityStore::popularityEstimate(db, one.term, market.store, market.country))
            row.popularity = PopularityFigure{std::move(*estimate)};
        row.tracked = trackedKeys.contains(foldedKey(one.term));
        result.rows.push_back(std::move(row));
    }
    // Ranks come from separate searches, so ties are normal. They go by the composed term, and
    // rows equal in both keep their stored order.
    std::stable_sort(result.rows.begin(), result.rows.end(), [](const Row& a, const Row& b) {
        if (a.theirRank != b.theirRank)
            return a.theirRank < b.theirRank;
        return composed(a.term) < composed(b.term);
    });
    return result;
}

}  // namespace quorvel::TheirKeywords
