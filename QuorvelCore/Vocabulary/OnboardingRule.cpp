/*
 * The build kind and the offered move can only refuse; after them the progress decides, and the
 * count of tracked apps matters for a never-started flow alone.
 */
#include "QuorvelCore/Vocabulary/OnboardingRule.h"

namespace quorvel::OnboardingRule {

bool shows(BuildKind build, bool offersMove, std::optional<int64_t> appsTracked,
           const OnboardingProgress& progress) {
    if (build != BuildKind::release || offersMove)
        return false;
    switch (progress.kind()) {
        case OnboardingProgress::Kind::at:
            return true;
        case OnboardingProgress::Kind::skipped:
        case OnboardingProgress::Kind::finished:
            return false;
        case OnboardingProgress::Kind::notStarted:
            break;
    }
    // An unknown count is not equal to 0, so it gives false.
    return appsTracked == 0;
}

}  // namespace quorvel::OnboardingRule
