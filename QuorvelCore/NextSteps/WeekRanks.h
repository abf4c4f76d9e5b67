#pragma once
// A week of final ranks of one keyword in one market, and its median.
#include <cstdint>
#include <optional>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

class History;

struct WeekRanks {
    std::vector<Day> days{};  // seven, oldest first, ending on the day the week is read for
    std::vector<std::optional<ObservationStatus>> statuses{};  // one per day; absent without a final
    double median = 0;                                         // over the counted days; 0 when none counts
    int64_t counted = 0;  // measured days, and days not ranked (which count as cap + 1)
    int64_t cap = 0;

    // Not ranked within the cap in the middle of the week.
    bool isAbsent() const { return median > static_cast<double>(cap); }

    // The week ending on `ending` of one phrase. A notRanked day counts as `cap` + 1 whatever cap it
    // was measured with; every other status and every day without a final is left out.
    static WeekRanks read(const History& history, int64_t phraseID, Day ending, int64_t cap);

    bool operator==(const WeekRanks&) const = default;
};

}  // namespace quorvel
