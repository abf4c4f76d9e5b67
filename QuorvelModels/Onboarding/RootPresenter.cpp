#include "QuorvelModels/Onboarding/RootPresenter.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel {

RootPresenter::Root RootPresenter::present(const AppModel& model) {
    return present(model, model.onboarding().isShown());
}

RootPresenter::Root RootPresenter::present(const AppModel& model, bool onboardingShown) {
    if (onboardingShown)
        return {"onboarding", false};
    return {"main", model.page.get().has_value()};
}

void to_json(JSON& json, const RootPresenter::Root& root) {
    json = JSON::object();
    json["mode"] = root.mode;
    json["drawn"] = root.drawn;
}

}  // namespace quorvel
