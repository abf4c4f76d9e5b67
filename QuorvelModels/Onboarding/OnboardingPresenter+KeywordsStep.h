#pragma once
// The keywords step's block: the listing's and the stores' keyword candidates, checked and ticked.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct KeywordsStep {
    bool operator==(const KeywordsStep&) const = default;
};

KeywordsStep keywordsStep(const OnboardingModel& model);

void to_json(JSON& json, const KeywordsStep& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
