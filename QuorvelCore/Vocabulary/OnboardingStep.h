#pragma once
// The steps of the first-run flow, in order.
#include <array>
#include <cstdint>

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

}  // namespace quorvel
