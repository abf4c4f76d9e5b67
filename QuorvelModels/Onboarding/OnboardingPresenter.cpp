/*
 * Assembles the whole view of the first-run flow: the step scale, the footer and the block of the
 * step being shown. present reads the flow's state, hands the model to that step's builder and
 * leaves the other blocks unset, so the JSON carries a single step block. footer derives its
 * buttons from the current step and from whether the measurement is under way.
 */
#include "QuorvelModels/Onboarding/OnboardingPresenter.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelModels/Onboarding/AppModel+Onboarding.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

namespace {

// The strings are the kind values the view receives. The switch has no default, which lets a
// compiler warn when a new kind is not handled; the return after it covers values outside the
// enum.
Note noteOf(const OnboardingModel::Note& note) {
    using Kind = OnboardingModel::Note::Kind;
    switch (note.kind) {
        case Kind::problem:
            return {"problem", note.text};
        case Kind::waiting:
            return {"waiting", note.text};
        case Kind::working:
            return {"working", note.text};
        case Kind::picked:
            return {"picked", note.text};
    }
    return {"problem", note.text};
}

}  // namespace

// Returns nothing while the flow is not shown. The local-words facts matter only on the measure
// step and are ignored on the others.
std::optional<View> present(AppModel& model, const std::optional<LocalWordsFacts>& localWords) {
    const OnboardingModel& flow = onboardingOf(model);
    if (!flow.isShown())
        return std::nullopt;
    const OnboardingStep shown = flow.step();
    View view;
    view.step = std::string(storedValue(shown));
    view.forward = flow.direction.get() == OnboardingModel::Direction::forward;
    // When the shown step has number 3, stops with lower numbers are passed, number 3 is current,
    // and later ones are neither. The values fill Stop by position, and swapping its two flags
    // would still compile.
    for (const OnboardingStep step : allOnboardingSteps)
        view.scale.push_back({number(step), Strings::Onboarding::scaleTitle(step),
                              number(step) < number(shown), step == shown});
    view.scaleLabel =
        Strings::Onboarding::stepOf(number(shown), static_cast<int64_t>(allOnboardingSteps.size())) + ": " +
        Strings::Onboarding::title(shown);
    view.footer = footer(flow);
    switch (shown) {
        case OnboardingStep::welcome:
            view.welcome = welcome();
            break;
        case OnboardingStep::app:
            view.app = appStep(flow);
            break;
        case OnboardingStep::countries:
            view.countries = countriesStep(flow);
            break;
        case OnboardingStep::keywords:
            view.keywords = keywordsStep(flow);
            break;
        case OnboardingStep::competitors:
            view.competitors = competitorsStep(flow);
            break;
        case OnboardingStep::measure:
            view.measure = measureStep(flow, localWords);
            break;
    }
    view.check = Ph::check;
    return view;
}

// Once the measurement is under way, the primary button opens the overview instead of starting,
// and both the set-up-later and back buttons disappear. This relies on isUnderWay(), while
// measureStep compares the kind with ready, so a new kind has to be considered in both places.
Footer footer(const OnboardingModel& model) {
    const OnboardingStep step = model.step();
    const bool underWay = model.measuring.get().isUnderWay();
    Footer footer;
    footer.setUpLaterHelp = Strings::Onboarding::setUpLaterHelp();
    if (step != OnboardingStep::measure)
        footer.primary = Strings::Onboarding::next();
    else
        footer.primary =
            underWay ? Strings::Onboarding::openOverview() : Strings::Onboarding::startMeasuring();
    // Either operation alone makes the footer busy. Whether the button is enabled is decided
    // separately, by canContinue().
    footer.busy = model.adding.get() || model.committing.get();
    footer.enabled = model.canContinue();
    footer.returnMovesOn = step != OnboardingStep::app;
    if (!underWay)
        footer.setUpLater = Strings::Onboarding::setUpLater();
    if (const std::optional<OnboardingModel::Note> note = model.footerNote())
        footer.note = noteOf(*note);
    // Back needs three things: a step after welcome, progress of kind at, and no measurement under
    // way.
    const bool atStep = model.flow.get().progress.kind() == OnboardingProgress::Kind::at;
    if (step != OnboardingStep::welcome && atStep && !underWay)
        footer.back = Strings::Onboarding::back();
    footer.checkCircle = Ph::checkCircle;
    return footer;
}

// Absent step blocks leave no key, so the key that is present matches the step value.
void to_json(JSON& json, const View& view) {
    json = JSON::object();
    json["step"] = view.step;
    json["forward"] = view.forward;
    json["scale"] = view.scale;
    json["scaleLabel"] = view.scaleLabel;
    json["check"] = rawValue(view.check);
    json["footer"] = view.footer;
    putOptional(json, "welcome", view.welcome);
    putOptional(json, "app", view.app);
    putOptional(json, "countries", view.countries);
    putOptional(json, "keywords", view.keywords);
    putOptional(json, "competitors", view.competitors);
    putOptional(json, "measure", view.measure);
}

}  // namespace quorvel::OnboardingPresenter
