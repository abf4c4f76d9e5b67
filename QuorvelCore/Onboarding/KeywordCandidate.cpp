/*
 * Derives a candidate's id from its text alone, whatever its source.
 */
#include "QuorvelCore/Onboarding/KeywordCandidate.h"

#include "QuorvelCore/Onboarding/OnboardingKeywords.h"

namespace quorvel {

std::string KeywordCandidate::id() const {
    return OnboardingKeywords::key(text);
}

}  // namespace quorvel
