#pragma once
// The competitors step's block: the apps found ahead of the user's, by store, and the rival search.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct CompetitorsStep {
    bool operator==(const CompetitorsStep&) const = default;
};

CompetitorsStep competitorsStep(const OnboardingModel& model);

void to_json(JSON& json, const CompetitorsStep& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
