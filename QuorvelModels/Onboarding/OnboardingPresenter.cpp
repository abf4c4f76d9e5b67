#include "QuorvelModels/Onboarding/OnboardingPresenter.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

std::optional<View> present(AppModel& /*model*/, const std::optional<LocalWordsFacts>& /*localWords*/) {
    return std::nullopt;
}

Footer footer(const OnboardingModel& /*model*/) {
    return {};
}

void to_json(JSON& json, const View& view) {
    json = JSON::object();
    json["step"] = view.step;
    json["forward"] = view.forward;
    json["scale"] = view.scale;
    json["scaleLabel"] = view.scaleLabel;
    json["check"] = rawValue(view.check);
    json["footer"] = view.footer;
    if (view.welcome)
        json["welcome"] = *view.welcome;
    if (view.app)
        json["app"] = *view.app;
    if (view.countries)
        json["countries"] = *view.countries;
    if (view.keywords)
        json["keywords"] = *view.keywords;
    if (view.competitors)
        json["competitors"] = *view.competitors;
    if (view.measure)
        json["measure"] = *view.measure;
}

}  // namespace quorvel::OnboardingPresenter
