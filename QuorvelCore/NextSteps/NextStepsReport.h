#pragma once
// One day's advice for the user's own apps: every step in the advice's one order, and what the to-do
// page needs while measurements are young.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "QuorvelCore/BetterKeywords/BetterKeywordsWeek.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct NextStepsReport {
    Day day{};
    std::vector<NextStep> steps{};
    // The earliest day with a final reading of an own app within the 14 days ending on `day`.
    std::optional<Day> firstMeasured{};
    // Some own app has a final reading before that window.
    bool olderMeasurements = false;
    // Distinct days with a final reading within the window.
    int64_t measuredDays = 0;
    // The weekly better-keyword search of each own app that has one, by app id.
    std::map<int64_t, BetterKeywords::Week> scans{};

    // The days from which the near-top-10 and lost-ground advice can first appear (firstMeasured + 6
    // and + 13), while that day is still ahead and no older measurement exists.
    std::optional<Day> nearStarts() const;
    std::optional<Day> lostStarts() const;

    bool operator==(const NextStepsReport&) const = default;
};

}  // namespace quorvel
