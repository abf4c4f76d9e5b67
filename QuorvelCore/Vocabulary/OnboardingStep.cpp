/*
 * Walks allOnboardingSteps by position and maps steps to their names and back. The array must keep
 * the enumeration's order, since number() comes from the enumerator's value and serves here as an
 * index.
 */
#include "QuorvelCore/Vocabulary/OnboardingStep.h"

namespace quorvel {

std::optional<OnboardingStep> next(OnboardingStep step) {
    const int64_t at = number(step);
    if (at >= static_cast<int64_t>(allOnboardingSteps.size()))
        return std::nullopt;
    // The 1-based position is also the 0-based index of the following step: app is 2, and index 2
    // holds countries.
    return allOnboardingSteps[static_cast<size_t>(at)];
}

std::optional<OnboardingStep> previous(OnboardingStep step) {
    const int64_t at = number(step);
    if (at <= 1)
        return std::nullopt;
    // countries is 3, and index 1 holds app.
    return allOnboardingSteps[static_cast<size_t>(at - 2)];
}

std::string_view storedValue(OnboardingStep step) {
    switch (step) {
        case OnboardingStep::welcome:
            return "welcome";
        case OnboardingStep::app:
            return "app";
        case OnboardingStep::countries:
            return "countries";
        case OnboardingStep::keywords:
            return "keywords";
        case OnboardingStep::competitors:
            return "competitors";
        case OnboardingStep::measure:
            break;
    }
    return "measure";
}

std::optional<OnboardingStep> parseOnboardingStep(std::string_view text) {
    for (OnboardingStep step : allOnboardingSteps) {
        // Compares with storedValue, so writing and reading share one set of names.
        if (storedValue(step) == text)
            return step;
    }
    return std::nullopt;
}

}  // namespace quorvel
