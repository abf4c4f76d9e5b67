/*
 * Filters the database's app list in memory on each call; a repeated store id collapses into one
 * entry, and no match gives an empty set.
 */
#include "QuorvelCore/Competitors/CompetitorFollow.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel::CompetitorFollow {

std::set<std::string> followed(Store store, const QuorvelDatabase& db) {
    std::set<std::string> ids;
    for (const TrackedApp& app : db.apps())
        if (!app.isMine && app.store == store)
            ids.insert(app.storeID);
    return ids;
}

}  // namespace quorvel::CompetitorFollow
