#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

NextStepsModel& AppModel::nextSteps() const {
    if (!nextSteps_) {
        nextSteps_ = std::make_unique<NextStepsModel>(runtime_,
                                                      DismissalStore::database(runtime_ ? runtime_->db : nullptr));
        // Held weakly: the screen model never keeps the application model alive.
        nextSteps_->scope = [owner = weak_from_this()]() -> std::optional<std::set<int64_t>> {
            const std::shared_ptr<const AppModel> model = owner.lock();
            return model ? model->shownProductApps() : std::nullopt;
        };
    }
    return *nextSteps_;
}

std::vector<NextStep> AppModel::steps(const TrackedApp& app) const {
    for (const Product& product : products.get()) {
        const std::vector<TrackedApp> apps = product.apps();
        const bool holds = std::any_of(apps.begin(), apps.end(), [&](const TrackedApp& one) { return one.id == app.id; });
        if (!holds)
            continue;
        std::set<int64_t> ids;
        for (const TrackedApp& one : apps)
            if (one.id)
                ids.insert(*one.id);
        std::vector<NextStep> kept;
        for (const NextStep& step : nextSteps().open())
            if (step.app.id && ids.contains(*step.app.id))
                kept.push_back(step);
        return kept;
    }
    return {};
}

}  // namespace quorvel
