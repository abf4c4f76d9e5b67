/*
 * Works out the day to show from the last measured day and today.
 */
#include "QuorvelCore/Records/Measurement/ShownDay.h"

#include "QuorvelCore/Database/QuorvelDatabase.h"

namespace quorvel {

ShownDay ShownDay::read(const QuorvelDatabase& db, const Day& today) {
    return of(db.lastMeasuredDay(), today);
}

}  // namespace quorvel
