/*
 * Moves the flow by replacing its one progress value. Each move except restart first asks
 * progress.step(), which gives a step only while the flow is open, and leaves the progress as it
 * is when the move does not apply. begin and skip also act on a never-started flow, and restart
 * asks nothing. begin passes the open step through resume, so a step whose app or keywords are
 * gone is pulled back.
 */
#include "QuorvelCore/Vocabulary/OnboardingFlow.h"

namespace quorvel {

OnboardingStep OnboardingFlow::resume(OnboardingStep step, bool hasApp, bool hasKeywords) {
    switch (step) {
        case OnboardingStep::welcome:
        case OnboardingStep::app:
            return step;
        case OnboardingStep::countries:
        case OnboardingStep::keywords:
            return hasApp ? step : OnboardingStep::app;
        case OnboardingStep::competitors:
        case OnboardingStep::measure:
            break;
    }
    // The app is tested before the keywords, so a flow at measure with neither goes back to app,
    // not to keywords.
    if (!hasApp)
        return OnboardingStep::app;
    return hasKeywords ? step : OnboardingStep::keywords;
}

void OnboardingFlow::begin(bool hasApp, bool hasKeywords) {
    if (const std::optional<OnboardingStep> at = progress.step())
        progress = OnboardingProgress::at(resume(*at, hasApp, hasKeywords));
    else if (progress.kind() == OnboardingProgress::Kind::notStarted)
        progress = OnboardingProgress::at(OnboardingStep::welcome);
}

void OnboardingFlow::advance() {
    const std::optional<OnboardingStep> at = progress.step();
    if (!at)
        return;
    const std::optional<OnboardingStep> after = next(*at);
    // next gives none only for measure, so that step's advance is what ends the flow.
    progress = after ? OnboardingProgress::at(*after) : OnboardingProgress::finished();
}

void OnboardingFlow::back() {
    const std::optional<OnboardingStep> at = progress.step();
    if (!at)
        return;
    if (const std::optional<OnboardingStep> before = previous(*at))
        progress = OnboardingProgress::at(*before);
}

void OnboardingFlow::skip() {
    if (const std::optional<OnboardingStep> at = progress.step())
        progress = OnboardingProgress::skipped(*at);
    else if (progress.kind() == OnboardingProgress::Kind::notStarted)
        progress = OnboardingProgress::skipped(OnboardingStep::welcome);
}

void OnboardingFlow::finish() {
    if (progress.step())
        progress = OnboardingProgress::finished();
}

void OnboardingFlow::restart() {
    progress = OnboardingProgress::at(OnboardingStep::welcome);
}

}  // namespace quorvel
