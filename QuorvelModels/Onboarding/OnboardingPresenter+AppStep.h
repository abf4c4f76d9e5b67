#pragma once
// The app step's block: the search field with its country chooser and one column of results per store.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct AppStep {
    bool operator==(const AppStep&) const = default;
};

AppStep appStep(const OnboardingModel& model);

void to_json(JSON& json, const AppStep& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
