/*
 * Derives a candidate's id from its text through the shared onboarding key.
 */
#include "QuorvelCore/Catalogue/KeywordCandidate.h"

#include "QuorvelCore/Catalogue/OnboardingKeywords.h"

namespace quorvel {

std::string KeywordCandidate::id() const {
    return OnboardingKeywords::key(text);
}

}  // namespace quorvel
