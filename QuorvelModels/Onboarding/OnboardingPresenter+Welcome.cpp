#include "QuorvelModels/Onboarding/OnboardingPresenter+Welcome.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

Welcome welcome() {
    return {};
}

void to_json(JSON& json, const Welcome& /*block*/) {
    json = JSON::object();
}

}  // namespace quorvel::OnboardingPresenter
