#pragma once
// The countries step's block: the chosen and proposed countries with the chooser and the plan.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct CountriesStep {
    bool operator==(const CountriesStep&) const = default;
};

CountriesStep countriesStep(const OnboardingModel& model);

void to_json(JSON& json, const CountriesStep& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
