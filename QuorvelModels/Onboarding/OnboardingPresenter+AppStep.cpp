#include "QuorvelModels/Onboarding/OnboardingPresenter+AppStep.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

AppStep appStep(const OnboardingModel& /*model*/) {
    return {};
}

void to_json(JSON& json, const AppStep& /*block*/) {
    json = JSON::object();
}

}  // namespace quorvel::OnboardingPresenter
