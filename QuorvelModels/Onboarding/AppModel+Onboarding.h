#pragma once
// The application model's first-run flow, for the flow's presenter, which needs no more of the model.

namespace quorvel {

class AppModel;
class OnboardingModel;

// AppModel::onboarding(): the flow, made at its first read.
OnboardingModel& onboardingOf(const AppModel& model);

}  // namespace quorvel
