/*
 * Collects the store ids of the tracked apps in one store that are not the user's own, without
 * duplicates.
 */
#include "QuorvelCore/CompetitorFollow.h"

#include "QuorvelCore/QuorvelDatabase.h"

namespace quorvel::CompetitorFollow {

std::set<std::string> followed(Store store, const QuorvelDatabase& db) {
    std::set<std::string> ids;
    for (const TrackedApp& app : db.apps())
        if (!app.isMine && app.store == store)
            ids.insert(app.storeID);
    return ids;
}

}  // namespace quorvel::CompetitorFollow
