/*
 * Reduces tracking rows to a sorted list of distinct searches and turns such a list into one
 * comparable text. Sorting in both steps makes the outcome independent of the order of the rows.
 */
#include "QuorvelCore/Backups/BackupPlan.h"

#include <algorithm>
#include <unordered_set>

namespace quorvel::BackupPlan {

std::optional<BackupSearch> search(const TrackingRow& row) {
    const Market& market = row.phrase.market;
    const std::optional<std::string_view> store = backupStoreName(market.store);
    if (!store)
        return std::nullopt;
    return BackupSearch{std::string(*store), row.phrase.text, market.country, market.language};
}

std::vector<BackupSearch> searches(const std::vector<TrackingRow>& rows) {
    std::vector<BackupSearch> found;
    std::unordered_set<BackupSearch> seen;
    for (const TrackingRow& row : rows) {
        std::optional<BackupSearch> next = search(row);
        // The set takes a copy, so moving the search into the list afterwards is sound; testing
        // shareability first keeps unshareable searches out of both.
        if (next && next->isShareable() && seen.insert(*next).second)
            found.push_back(std::move(*next));
    }
    std::stable_sort(found.begin(), found.end());
    return found;
}

std::string fingerprint(std::vector<BackupSearch> searches) {
    std::stable_sort(searches.begin(), searches.end());
    std::string text;
    for (size_t i = 0; i < searches.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += searches[i].line();
    }
    return text;
}

}  // namespace quorvel::BackupPlan
