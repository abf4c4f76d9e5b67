/*
 * Tells which listing fields open an experiment and works out the day ranges before its opening
 * and after the settling days.
 */
#include "QuorvelCore/Records/Listings/ExperimentWindow.h"

#include <algorithm>

namespace quorvel::ExperimentWindow {

bool opens(ListingField field) {
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

Ranges ranges(Day openedOn, Day today) {
    const Day start = openedOn.adding(settleDays);
    // While today is still before start, the maximum makes the second range begin and end at start
    // instead of running backwards.
    return Ranges{openedOn.adding(-beforeDays).through(openedOn.adding(-1)),
                  start.through(std::max(start, today))};
}

}  // namespace quorvel::ExperimentWindow
