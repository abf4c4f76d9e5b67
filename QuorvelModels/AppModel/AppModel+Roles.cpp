/*
 * Gives an app its one-line role by the first case that fits: the user's own or one without an id,
 * a competitor of a named app, one near none of the user's apps, then a plain competitor.
 */
#include "QuorvelCore/Strings/Apps.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

std::string AppModel::competitorRole(const TrackedApp& app) const {
    if (!app.id || app.isMine)
        return Strings::Apps::mine();
    const AppCompetitors& competitors = appCompetitors.get();
    // An owner id that matches none of allApps() does not end the search: the cases below still
    // decide.
    if (const auto owner = competitors.owners.find(*app.id); owner != competitors.owners.end()) {
        for (const TrackedApp& each : allApps())
            if (each.id == owner->second)
                return Strings::Coherence::competitorOf(each.displayName());
    }
    if (competitors.unattached.contains(*app.id))
        return Strings::Coherence::notNearYourApps();
    return Strings::Apps::competitor();
}

}  // namespace quorvel
