/*
 * Filters an app's final statuses down to the measured ranks of chosen phrases and days, then
 * answers windows from memory. The constructor does the only database read, and the binary search
 * in on() relies on the day order it leaves in ranks_.
 */
#include "QuorvelCore/Database/MeasuredRanks.h"

#include <algorithm>

#include "QuorvelCore/Database/RankHistoryStore.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

MeasuredRanks::MeasuredRanks(const QuorvelDatabase& db, int64_t appID, const std::set<int64_t>& phrases,
                             const std::set<Day>& days) {
    if (phrases.empty() || days.empty())
        return;
    RankHistoryStore::forEachFinalStatus(
        db, appID, *days.begin(), *days.rbegin(), [&](Day day, int64_t phraseID, ObservationStatus&& status) {
            if (!days.contains(day) || !phrases.contains(phraseID))
                return;
            std::vector<std::pair<Day, int64_t>>& held = ranks_[phraseID];
            // A repeated day drops the held rank even when the new status is not measured: rank 12
            // followed by an unmeasured final leaves that day without a rank. Checking only the
            // last entry relies on finals arriving in day order.
            if (!held.empty() && held.back().first == day)
                held.pop_back();
            if (const auto* measured = status.get<ObservationStatus::Measured>())
                held.emplace_back(day, measured->rank);
        });
}

// Days without a rank are skipped, so the result can be shorter than the window and positions need
// not match.
std::vector<int64_t> MeasuredRanks::on(int64_t phraseID, const std::vector<Day>& window) const {
    std::vector<int64_t> ranks;
    const auto phrase = ranks_.find(phraseID);
    if (phrase == ranks_.end())
        return ranks;
    const std::vector<std::pair<Day, int64_t>>& days = phrase->second;
    for (const Day& day : window) {
        const auto found = std::lower_bound(days.begin(), days.end(), day,
                                            [](const auto& one, const Day& on) { return one.first < on; });
        if (found != days.end() && found->first == day)
            ranks.push_back(found->second);
    }
    return ranks;
}

}  // namespace quorvel
