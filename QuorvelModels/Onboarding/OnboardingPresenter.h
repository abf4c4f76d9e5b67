#pragma once
// The first-run flow's view, built afresh from the application model's first-run model for every
// "onboarding" request: the frame (step, direction, the scale of the six steps, the footer) and the
// one block of the shown step. Pure functions; they read the model's observed fields, which makes
// the server's change watch follow them, and change nothing.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+AppStep.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+CompetitorsStep.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+CountriesStep.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+KeywordsStep.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+MeasureStep.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Parts.h"
#include "QuorvelModels/Onboarding/OnboardingPresenter+Welcome.h"

namespace quorvel {

class AppModel;
class OnboardingModel;

namespace OnboardingPresenter {

struct View {
    std::string step;
    bool forward = true;
    std::vector<Stop> scale;
    std::string scaleLabel;
    Ph check = Ph::check;
    Footer footer;
    // Exactly one of these, the shown step's.
    std::optional<Welcome> welcome;
    std::optional<AppStep> app;
    std::optional<CountriesStep> countries;
    std::optional<KeywordsStep> keywords;
    std::optional<CompetitorsStep> competitors;
    std::optional<MeasureStep> measure;
    bool operator==(const View&) const = default;
};

// Absent when the flow is not shown.
std::optional<View> present(AppModel& model, const std::optional<LocalWordsFacts>& localWords);
Footer footer(const OnboardingModel& model);

void to_json(JSON& json, const View& view);

}  // namespace OnboardingPresenter

}  // namespace quorvel
