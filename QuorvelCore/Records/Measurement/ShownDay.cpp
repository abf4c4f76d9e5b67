/*
 * Chooses the shown day: with today the 10th, a reading from the 9th still shows the 10th, one
 * from the 8th shows the 8th.
 */
#include "QuorvelCore/Records/Measurement/ShownDay.h"

namespace quorvel {

ShownDay ShownDay::of(const std::optional<Day>& lastMeasured, const Day& today) {
    if (lastMeasured && *lastMeasured < today.adding(-1, Calendar::current()))
        return ShownDay{*lastMeasured, today};
    return ShownDay{today, today};
}

}  // namespace quorvel
