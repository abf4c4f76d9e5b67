// The next steps of an app's product, read from the to-do model.
#include <algorithm>
#include <set>

#include "QuorvelModels/AppModel/AppModel+Steps.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"

namespace quorvel {

// Takes the first product that has an app with this id and gives the open steps of all its apps,
// in the order open() lists them. An app found under no product gets an empty list.
std::vector<NextStep> AppModel::steps(const TrackedApp& app) const {
    for (const Product& product : products.get()) {
        const std::vector<TrackedApp> apps = product.apps();
        const bool holds =
            std::any_of(apps.begin(), apps.end(), [&](const TrackedApp& one) { return one.id == app.id; });
        if (!holds)
            continue;
        std::set<int64_t> ids;
        // An app without an id adds nothing, so the set may stay empty and then no step matches.
        for (const TrackedApp& one : apps)
            if (one.id)
                ids.insert(*one.id);
        std::vector<NextStep> kept;
        // With ids {3, 5}, open steps of apps 3, 5 and 8 leave those of 3 and 5; a step without an
        // app id never passes.
        for (const NextStep& step : nextSteps().open())
            if (step.app.id && ids.contains(*step.app.id))
                kept.push_back(step);
        return kept;
    }
    return {};
}

std::vector<NextStep> stepsOf(const AppModel& model, const TrackedApp& app) {
    return model.steps(app);
}

bool stepsReportedOf(const AppModel& model) {
    return model.nextSteps().report.get().has_value();
}

const std::set<std::string>& trackingStepsOf(const AppModel& model) {
    return model.trackingSteps.get();
}

const std::set<std::string>& untrackedTrackingStepsOf(const AppModel& model) {
    return model.trackingSteps.untracked();
}

// Repeating a call changes nothing: the set takes an id once, and erasing an absent one has no
// effect.
void markTrackingStepOf(AppModel& model, const std::string& id, bool tracking) {
    model.trackingSteps.mutate([&](std::set<std::string>& ids) {
        if (tracking)
            ids.insert(id);
        else
            ids.erase(id);
    });
}

}  // namespace quorvel
