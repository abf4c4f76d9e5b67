#include "QuorvelModels/Onboarding/OnboardingPresenter+CountriesStep.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

CountriesStep countriesStep(const OnboardingModel& /*model*/) {
    return {};
}

void to_json(JSON& json, const CountriesStep& /*block*/) {
    json = JSON::object();
}

}  // namespace quorvel::OnboardingPresenter
