#include "QuorvelModels/Onboarding/OnboardingPresenter+MeasureStep.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

MeasureStep measureStep(const OnboardingModel& /*model*/, const std::optional<LocalWordsFacts>& /*localWords*/) {
    return {};
}

void to_json(JSON& json, const MeasureStep& /*block*/) {
    json = JSON::object();
}

}  // namespace quorvel::OnboardingPresenter
