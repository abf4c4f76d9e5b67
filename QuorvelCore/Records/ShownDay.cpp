/*
 * Chooses the day to show.
 */
#include "QuorvelCore/Records/ShownDay.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

ShownDay ShownDay::of(const std::optional<Day>& lastMeasured, const Day& today) {
    // With today the 10th, a last measured day of the 8th is kept; the 9th, or none, gives today.
    if (lastMeasured && *lastMeasured < today.adding(-1, Calendar::current()))
        return ShownDay{*lastMeasured, today};
    return ShownDay{today, today};
}

ShownDay ShownDay::read(const QuorvelDatabase& db, const Day& today) {
    return of(db.lastMeasuredDay(), today);
}

}  // namespace quorvel
