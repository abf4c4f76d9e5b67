/*
 * Counts, for each app, the tracked phrases ranked in the top ten. The overloads narrow step by
 * step from all trackings to rows to id pairs, and the last one does the work, walking two days of
 * finals per app and keeping the newest for each pair.
 */
#include "QuorvelCore/ReadModels/SwitcherFigures.h"

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/TodayReadStore.h"

namespace quorvel::SwitcherFigures {

std::map<int64_t, int64_t> topTen(const QuorvelDatabase& db, Day today) {
    return topTen(db, today, db.trackings());
}

std::map<int64_t, int64_t> topTen(const QuorvelDatabase& db, Day today,
                                  const std::vector<TrackingRow>& rows) {
    // Rows lacking either id are skipped, and the set makes a pair listed twice count once.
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

    // Each app's finals of the two days walked with only their marks (a large account's days hold
    // hundreds of thousands): today's final, when there is one, replaces yesterday's.
    struct Place {
        Day day;
        std::optional<int64_t> rank;
    };
    std::map<std::pair<int64_t, int64_t>, Place> places;
    std::set<int64_t> apps;
    for (const auto& [appID, phraseID] : pairs)
        apps.insert(appID);
    const std::vector<Day> days = {today.adding(-1), today};
    for (const int64_t appID : apps)
        TodayReadStore::forEachFinalMark(db, appID, days, [&](const TodayReadStore::FinalMark& mark) {
            const std::pair<int64_t, int64_t> pair{appID, mark.phraseID};
            // The walk covers the app's finals, which may include phrases outside the requested
            // pairs.
            if (!pairs.contains(pair))
                return;
            // A final that is not measured is kept without a rank, so it still displaces an older
            // one: rank 4 yesterday and a failure today count as nothing.
            const Place place{mark.day, mark.kind == TodayReadStore::FinalMark::Kind::measured
                                            ? std::optional(mark.rank)
                                            : std::nullopt};
            // Comparing days makes the result independent of the order in which the marks arrive.
            auto [held, added] = places.try_emplace(pair, place);
            if (!added && held->second.day < mark.day)
                held->second = place;
        });
    std::map<int64_t, int64_t> counts;
    for (const auto& [pair, place] : places)
        if (place.rank && *place.rank <= 10)
            ++counts[pair.first];
    return counts;
}

}  // namespace quorvel::SwitcherFigures
