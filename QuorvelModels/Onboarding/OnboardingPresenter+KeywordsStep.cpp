#include "QuorvelModels/Onboarding/OnboardingPresenter+KeywordsStep.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

KeywordsStep keywordsStep(const OnboardingModel& /*model*/) {
    return {};
}

void to_json(JSON& json, const KeywordsStep& /*block*/) {
    json = JSON::object();
}

}  // namespace quorvel::OnboardingPresenter
