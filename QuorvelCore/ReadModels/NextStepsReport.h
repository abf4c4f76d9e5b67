#pragma once
// One day's advice for the followed apps: its steps in the advice's own order.
#include <vector>

#include "QuorvelCore/ReadModels/NextStep.h"
#include "QuorvelCore/Records/Day.h"

namespace quorvel {

struct NextStepsReport {
    Day day{};
    std::vector<NextStep> steps{};

    bool operator==(const NextStepsReport&) const = default;
};

}  // namespace quorvel
