/*
 * Sorts the rows into two ordered maps in one pass, own markets by store and country and
 * competitors by id, then crosses them per store. The maps alone give the result its order.
 */
#include "QuorvelCore/Competitors/RivalReach.h"

#include <cstdint>
#include <map>
#include <string>

namespace quorvel::RivalReach {

std::vector<Pair> pairs(const std::vector<TrackingRow>& rows, Day day) {
    std::map<Store, std::map<std::string, Market>> markets;
    std::map<int64_t, TrackedApp> competitors;
    for (const TrackingRow& row : rows) {
        const Market& market = row.phrase.market;
        if (row.since > day || row.app.store != market.store)
            continue;
        if (row.app.isMine) {
            // Two languages of one country: the first row met decides.
            markets[row.app.store].try_emplace(market.country, market);
        } else if (row.app.id) {
            // The id is the key here, so a competitor without one is left out.
            competitors.insert_or_assign(*row.app.id, row.app);
        }
    }

    // Crossing waits until the last row is read, as an own market may follow the competitor it
    // serves. Two competitors and three countries of one store give six pairs.
    std::vector<Pair> result;
    for (const auto& [id, app] : competitors) {
        auto store = markets.find(app.store);
        if (store == markets.end())
            continue;
        for (const auto& [country, market] : store->second)
            result.push_back({app, market});
    }
    return result;
}

}  // namespace quorvel::RivalReach
