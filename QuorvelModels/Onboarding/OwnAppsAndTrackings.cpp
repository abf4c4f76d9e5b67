/*
 * Reads the user's own apps and then the trackings, a failed read of which becomes an empty list.
 */
#include "QuorvelModels/Onboarding/OwnAppsAndTrackings.h"

#include <exception>

#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel {

OwnAppsAndTrackings OwnAppsAndTrackings::read(const QuorvelDatabase& db, std::string_view doing) {
    OwnAppsAndTrackings facts{OnboardingModel::myApps(db), {}};
    facts.trackings = orElse(
        doing, [&] { return db.trackings(); }, [](std::exception_ptr) { return std::vector<TrackingRow>(); });
    // The apps are already the user's own; this brings the trackings to the same scope.
    std::erase_if(facts.trackings, [](const TrackingRow& row) { return !row.app.isMine; });
    return facts;
}

}  // namespace quorvel
