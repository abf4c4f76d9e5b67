#pragma once
// The better-keyword rule of the advice engine: the last two weeks' finds of the weekly scan that beat
// the app's own keywords in their market, or on which it already ranks well, one step per term.
#include <vector>

#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/NextSteps/NextStepsContext.h"

namespace quorvel::NextSteps {

// At most BetterKeywords::cardsPerApp steps, in the advice's order. Throws the database's error.
std::vector<NextStep> betterKeywords(const NextStepsContext& context);

}  // namespace quorvel::NextSteps
