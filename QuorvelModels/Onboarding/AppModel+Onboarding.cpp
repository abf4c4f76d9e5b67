// The application model's first-run flow, made where the flow lives.
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Onboarding/AppModel+Onboarding.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel {

// The owner is held weakly, so the flow never keeps the application model alive.
OnboardingModel& AppModel::onboarding() const {
    if (!onboardingModel) {
        const std::shared_ptr<AppModel> self = std::const_pointer_cast<AppModel>(weak_from_this().lock());
        onboardingModel = std::make_shared<OnboardingModel>(self);
    }
    return *onboardingModel;
}

OnboardingModel& onboardingOf(const AppModel& model) {
    return model.onboarding();
}

}  // namespace quorvel
