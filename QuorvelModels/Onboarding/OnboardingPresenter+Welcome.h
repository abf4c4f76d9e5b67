#pragma once
// The welcome step's block: what the system does, with a worked example.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct Welcome {
    bool operator==(const Welcome&) const = default;
};

Welcome welcome();

void to_json(JSON& json, const Welcome& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
