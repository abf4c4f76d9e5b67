#include "QuorvelCore/ReadModels/SwitcherFigures.h"

#include <set>
#include <utility>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel::SwitcherFigures {

std::map<int64_t, int64_t> topTen(const QuorvelDatabase& db, Day today) {
    return topTen(db, today, db.trackings());
}

std::map<int64_t, int64_t> topTen(const QuorvelDatabase& db, Day today,
                                  const std::vector<TrackingRow>& rows) {
    std::set<std::pair<int64_t, int64_t>> pairs;
    for (const TrackingRow& row : rows)
        if (row.app.id && row.phrase.id)
            pairs.emplace(*row.app.id, *row.phrase.id);
    return topTen(db, today, pairs);
}

std::map<int64_t, int64_t> topTen(const QuorvelDatabase& db, Day today,
                                  const std::set<std::pair<int64_t, int64_t>>& pairs) {
    if (pairs.empty())
        return {};

    // Ordered by day: today's final, when there is one, replaces yesterday's.
    std::map<std::pair<int64_t, int64_t>, std::optional<int64_t>> places;
    for (const RankObservation& final : ObservationStore::finalObservations(db, today.adding(-1), today)) {
        const std::pair<int64_t, int64_t> pair{final.appID, final.phraseID};
        if (!pairs.contains(pair))
            continue;
        const auto* measured = final.status.get<ObservationStatus::Measured>();
        places[pair] = measured ? std::optional(measured->rank) : std::nullopt;
    }
    std::map<int64_t, int64_t> counts;
    for (const auto& [pair, place] : places)
        if (place && *place <= 10)
            ++counts[pair.first];
    return counts;
}

}  // namespace quorvel::SwitcherFigures
