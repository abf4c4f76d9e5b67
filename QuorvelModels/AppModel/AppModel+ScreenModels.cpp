#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"

namespace quorvel {

namespace {

// A screen model's callback: the text goes to the application model while it exists. Held weakly, so
// that a screen model never keeps the application model alive.
std::function<void(const std::string&)> handedTo(std::weak_ptr<const AppModel> owner,
                                                 void (AppModel::*tell)(const std::string&)) {
    return [owner = std::move(owner), tell](const std::string& text) {
        if (const std::shared_ptr<AppModel> model = std::const_pointer_cast<AppModel>(owner.lock()))
            ((*model).*tell)(text);
    };
}

}  // namespace

AppModel::~AppModel() = default;

NextStepsModel& AppModel::nextSteps() const {
    if (!nextSteps_) {
        nextSteps_ = std::make_unique<NextStepsModel>(
            runtime_, DismissalStore::database(runtime_ ? runtime_->db : nullptr));
        nextSteps_->scope = [owner = weak_from_this()]() -> std::optional<std::set<int64_t>> {
            const std::shared_ptr<const AppModel> model = owner.lock();
            return model ? model->shownProductApps() : std::nullopt;
        };
    }
    return *nextSteps_;
}

ProposerModel& AppModel::proposer() const {
    if (!proposer_) {
        proposer_ = std::make_unique<ProposerModel>(runtime_);
        proposer_->fail = handedTo(weak_from_this(), &AppModel::fail);
    }
    return *proposer_;
}

ReviewsModel& AppModel::reviews() const {
    if (!reviews_) {
        reviews_ = std::make_unique<ReviewsModel>(runtime_);
        reviews_->notify = handedTo(weak_from_this(), &AppModel::show);
    }
    return *reviews_;
}

// First-run flow: the owner is held weakly, so the flow never keeps the application model alive.
OnboardingModel& AppModel::onboarding() const {
    if (!onboardingModel) {
        const std::shared_ptr<AppModel> self = std::const_pointer_cast<AppModel>(weak_from_this().lock());
        onboardingModel = std::make_shared<OnboardingModel>(self);
    }
    return *onboardingModel;
}

std::vector<NextStep> AppModel::steps(const TrackedApp& app) const {
    for (const Product& product : products.get()) {
        const std::vector<TrackedApp> apps = product.apps();
        const bool holds =
            std::any_of(apps.begin(), apps.end(), [&](const TrackedApp& one) { return one.id == app.id; });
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
