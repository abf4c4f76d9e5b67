#pragma once
// The cards of one app as the to-do page draws them (NextStepsModel::visible), pointing into the
// model instead of copied: the page of a busy app lists hundreds of steps. Valid until the model's
// report, departures or returns change.
#include <cstdint>
#include <vector>

#include "QuorvelCore/NextSteps/NextStep.h"

namespace quorvel {

class NextStepsModel;

std::vector<const NextStep*> visibleSteps(const NextStepsModel& model, int64_t appID);

}  // namespace quorvel
