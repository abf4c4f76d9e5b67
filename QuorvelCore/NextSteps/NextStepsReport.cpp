/*
 * Both start days are the first measured day plus a fixed offset.
 */
#include "QuorvelCore/NextSteps/NextStepsReport.h"

namespace quorvel {

namespace {

std::optional<Day> startsAfter(const NextStepsReport& report, int64_t days) {
    if (report.olderMeasurements || !report.firstMeasured)
        return std::nullopt;
    const Day start = report.firstMeasured->adding(days);
    // First measured on the 1st, offset 6 gives the 7th: returned on the 6th, absent from the 7th
    // on.
    if (report.day < start)
        return start;
    return std::nullopt;
}

}  // namespace

std::optional<Day> NextStepsReport::nearStarts() const {
    return startsAfter(*this, 6);
}

std::optional<Day> NextStepsReport::lostStarts() const {
    return startsAfter(*this, 13);
}

}  // namespace quorvel
