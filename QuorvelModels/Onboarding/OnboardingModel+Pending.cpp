// Placeholders for the keyword and competitor steps, which are built apart: until they arrive the
// flow prepares nothing on those steps, saves no competitor and does not move past them. This file
// goes when they do.
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel {

MainTask<void> OnboardingModel::prepareKeywords() {
    co_return;
}

MainTask<bool> OnboardingModel::commitKeywords() {
    co_return false;
}

void OnboardingModel::startDiscovery() {}

MainTask<bool> OnboardingModel::commitCompetitors() {
    co_return false;
}

MainTask<std::optional<std::vector<TrackedApp>>> OnboardingModel::addCompetitors(Runtime) {
    co_return std::vector<TrackedApp>();
}

void OnboardingModel::dropUnpicked(const std::vector<FoundApp>&, const QuorvelDatabase&) {}

}  // namespace quorvel
