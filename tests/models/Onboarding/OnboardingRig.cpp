/*
 * Builds the test app model around one scripted transport and one virtual clock, then gives it its
 * own onboarding model and search service.
 */
#include "models/Onboarding/OnboardingRig.h"

#include "QuorvelCore/Runtime/Runtime.h"

namespace quorvel::testing {

OnboardingRig::OnboardingRig(std::shared_ptr<ScriptedTransport> transport,
                             std::shared_ptr<VirtualSleeper> sleeper, std::optional<std::string> region,
                             BuildKind build)
    : LiveAppModelRig(transport, sleeper, "keldra-onboarding", AgentSite{build}),
      sleeper(std::move(sleeper)),
      transport(std::move(transport)) {
    // This must come before the next line: flow() asks the handle for its model, and that model
    // needs the search fake.
    handle().onboardingModel() = std::make_shared<OnboardingModel>(model, std::move(region));
    flow().searchService = search;
}

OnboardingModel& OnboardingRig::flow() {
    return handle().onboarding();
}

std::shared_ptr<QuorvelDatabase> OnboardingRig::database() {
    return handle().runtime()->db;
}

}  // namespace quorvel::testing
