#pragma once
// The features the welcome step of the first-run flow lists, in order.
#include <array>

namespace quorvel {

enum class OnboardingFeature { realRank, gapsExplained, verdict, proposals, onYourMac };

inline constexpr std::array<OnboardingFeature, 5> allOnboardingFeatures = {
    OnboardingFeature::realRank,  OnboardingFeature::gapsExplained, OnboardingFeature::verdict,
    OnboardingFeature::proposals, OnboardingFeature::onYourMac,
};

}  // namespace quorvel
