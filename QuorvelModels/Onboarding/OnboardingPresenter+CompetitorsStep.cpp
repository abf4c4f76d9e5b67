#include "QuorvelModels/Onboarding/OnboardingPresenter+CompetitorsStep.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

CompetitorsStep competitorsStep(const OnboardingModel& /*model*/) {
    return {};
}

void to_json(JSON& json, const CompetitorsStep& /*block*/) {
    json = JSON::object();
}

}  // namespace quorvel::OnboardingPresenter
