#pragma once
// Whether the first-run flow is shown at launch.
#include <cstdint>
#include <optional>

#include "QuorvelCore/Records/Runtime/BuildKind.h"
#include "QuorvelCore/Vocabulary/OnboardingProgress.h"

namespace quorvel::OnboardingRule {

// Only in a release build and never while the move to the usual place is offered. An open flow is
// always shown again; a skipped or finished one never; a never-started one only when it is known that
// no app is tracked, so a user who set apps up another way never meets it.
bool shows(BuildKind build, bool offersMove, std::optional<int64_t> appsTracked,
           const OnboardingProgress& progress);

}  // namespace quorvel::OnboardingRule
