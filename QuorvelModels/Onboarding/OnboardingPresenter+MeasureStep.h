#pragma once
// The measure step's block: the summary, the start of the first measurement, its progress and first results.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"

namespace quorvel {

class OnboardingModel;

namespace OnboardingPresenter {

struct MeasureStep {
    bool operator==(const MeasureStep&) const = default;
};

MeasureStep measureStep(const OnboardingModel& model, const std::optional<LocalWordsFacts>& localWords);

void to_json(JSON& json, const MeasureStep& block);

}  // namespace OnboardingPresenter

}  // namespace quorvel
