/*
 * Decides what the page draws from the flow's shown state. One overload looks that state up and
 * passes it to the other, which chooses.
 */
#include "QuorvelModels/Onboarding/RootPresenter.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/Onboarding/AppModel+Onboarding.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel {

RootPresenter::Root RootPresenter::present(const AppModel& model) {
    return present(model, onboardingOf(model).isShown());
}

RootPresenter::Root RootPresenter::present(const AppModel& model, bool onboardingShown) {
    if (onboardingShown)
        return {"onboarding", false};
    // The page is looked up on this path alone, so it plays no part while the flow is shown.
    return {"main", ShownPage::get(model).has_value()};
}

void to_json(JSON& json, const RootPresenter::Root& root) {
    json = JSON::object();
    json["mode"] = root.mode;
    json["drawn"] = root.drawn;
}

}  // namespace quorvel
