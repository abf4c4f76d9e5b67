#pragma once
// The steps of the first-run flow, in order. Steps compare by their position (`<` on the enumeration).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

enum class OnboardingStep { welcome, app, countries, keywords, competitors, measure };

inline constexpr std::array<OnboardingStep, 6> allOnboardingSteps = {
    OnboardingStep::welcome,  OnboardingStep::app,         OnboardingStep::countries,
    OnboardingStep::keywords, OnboardingStep::competitors, OnboardingStep::measure,
};

// The 1-based position of the step.
inline constexpr int64_t number(OnboardingStep step) {
    return static_cast<int64_t>(step) + 1;
}

// The step after this one; none after measure.
std::optional<OnboardingStep> next(OnboardingStep step);
// The step before this one; none before welcome.
std::optional<OnboardingStep> previous(OnboardingStep step);

// The case name: "welcome", "app", "countries", "keywords", "competitors", "measure".
std::string_view storedValue(OnboardingStep step);
// Exactly one of the case names (case-sensitive); nothing for any other text.
std::optional<OnboardingStep> parseOnboardingStep(std::string_view text);

}  // namespace quorvel
