#include "models/Onboarding/OnboardingRig.h"

#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel::testing {

OnboardingRig::OnboardingRig(std::shared_ptr<ScriptedTransport> transport,
                             std::shared_ptr<VirtualSleeper> sleeper, std::optional<std::string> region,
                             BuildKind build)
    : LiveAppModelRig(transport, sleeper, "keldra-onboarding", AgentSite{build}),
      sleeper(std::move(sleeper)),
      transport(std::move(transport)) {
    model->onboardingModel = std::make_shared<OnboardingModel>(model, std::move(region));
    flow().searchService = search;
}

OnboardingModel& OnboardingRig::flow() {
    return model->onboarding();
}

std::shared_ptr<QuorvelDatabase> OnboardingRig::database() {
    return model->runtime()->db;
}

}  // namespace quorvel::testing
