/*
 * Groups the tracking rows by phrase id and turns each phrase into its slots for the day, so a
 * phrase tracked by several apps is searched once per sample, not once per app.
 */
#include "QuorvelCore/Measurement/DailyPlan.h"

#include <algorithm>
#include <map>

namespace quorvel::DailyPlan {

std::vector<Slot> slots(const Day& day, const std::vector<TrackingRow>& rows) {
    // Ordered by phrase id, which is the order the slots are handed out in.
    std::map<int64_t, Phrase> phrases;
    std::map<int64_t, std::vector<TrackedApp>> apps;
    for (const auto& row : rows) {
        if (row.since > day || !row.phrase.id)
            continue;
        const int64_t id = *row.phrase.id;
        phrases.insert_or_assign(id, row.phrase);
        apps[id].push_back(row.app);
    }

    std::vector<Slot> result;
    result.reserve(phrases.size() * samplesPerDay);
    for (const auto& [id, phrase] : phrases) {
        auto& list = apps[id];
        // Stable, so apps that compare equal, such as several without id, keep the order of their
        // rows.
        std::stable_sort(list.begin(), list.end(), [](const TrackedApp& a, const TrackedApp& b) {
            return a.id.value_or(0) < b.id.value_or(0);
        });
        for (int64_t sample = 0; sample < samplesPerDay; ++sample)
            result.push_back(Slot{day, phrase, sample, list});
    }
    return result;
}

}  // namespace quorvel::DailyPlan
