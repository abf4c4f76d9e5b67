#pragma once
// The day the screens show an app's measurements as of: today, unless the last measured day lies
// more than one day back, in which case that day, and the screens can tell that measuring stopped.
#include <optional>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

struct ShownDay {
    Day day{};    // the day the screens show
    Day today{};  // the day it was decided for

    // The day shown lies before today: the last measured day is more than one day back.
    bool stopped() const { return day < today; }

    // lastMeasured when it lies before yesterday, else today (also for a day after today, as when
    // the clock was set back, and when nothing was measured).
    static ShownDay of(const std::optional<Day>& lastMeasured, const Day& today);
    // `of` the newest day of any stored rank observation, read in one read; throws its error.
    static ShownDay read(const QuorvelDatabase& db, const Day& today);

    bool operator==(const ShownDay&) const = default;
};

}  // namespace quorvel
