/*
 * Reads seven days of finals into statuses and takes the median of the ranks that count.
 */
#include "QuorvelCore/NextSteps/WeekRanks.h"

#include <algorithm>
#include <optional>

#include "QuorvelCore/Database/History.h"

namespace quorvel {

WeekRanks WeekRanks::read(const History& history, int64_t phraseID, Day ending, int64_t cap) {
    WeekRanks week;
    week.cap = cap;
    week.days = ending.adding(-6).through(ending);
    std::vector<int64_t> values;
    for (const Day& day : week.days) {
        const std::optional<DayStatus> final = history.finalOn(phraseID, day);
        if (!final) {
            // The empty entry keeps statuses in step with days, so that one index serves both.
            week.statuses.emplace_back();
            continue;
        }
        week.statuses.emplace_back(final->status);
        if (const auto* measured = final->status.get<ObservationStatus::Measured>())
            values.push_back(measured->rank);
        else if (final->status.get<ObservationStatus::NotRanked>())
            values.push_back(cap + 1);
    }
    week.counted = static_cast<int64_t>(values.size());
    if (!values.empty()) {
        std::sort(values.begin(), values.end());
        // With cap 50, ranks 9, 3, 5 and a day not ranked (51) sort to 3, 5, 9, 51, so the median
        // is (5 + 9) / 2 = 7.
        const size_t middle = values.size() / 2;
        week.median = values.size() % 2 == 1
                          ? static_cast<double>(values[middle])
                          : (static_cast<double>(values[middle - 1]) + values[middle]) / 2.0;
    }
    return week;
}

}  // namespace quorvel
