#include "QuorvelCore/Database/ResultLists.h"

#include <set>
#include <unordered_set>
#include <vector>

#include "QuorvelCore/Database/TodayReadStore.h"

namespace quorvel {

void ResultLists::add(int64_t phraseID, std::string_view storeID, std::string_view name) {
    Stored entry{text_.size(), text_.size() + storeID.size(), static_cast<uint32_t>(storeID.size()),
                 static_cast<uint32_t>(name.size())};
    text_.append(storeID).append(name);
    // The walk goes phrase by phrase: an entry of the phrase met last extends its range.
    auto range = ranges_.try_emplace(phraseID, entries_.size(), entries_.size()).first;
    range->second.second = entries_.size() + 1;
    entries_.push_back(entry);
}

ResultLists ResultLists::read(const QuorvelDatabase& db, Day day, const std::vector<int64_t>& phraseIDs,
                              std::optional<int64_t> trackedBy) {
    ResultLists lists;
    if (phraseIDs.empty())
        return lists;
    const std::unordered_set<int64_t> asked(phraseIDs.begin(), phraseIDs.end());
    const auto keep = [&](int64_t phraseID, std::string_view storeID, std::string_view name) {
        if (asked.contains(phraseID))
            lists.add(phraseID, storeID, name);
    };
    if (trackedBy) {
        const std::set<int64_t> tracked = TodayReadStore::forEachTrackedSerpEntry(db, day, *trackedBy, keep);
        std::vector<int64_t> untracked;
        for (const int64_t phraseID : asked)
            if (!tracked.contains(phraseID))
                untracked.push_back(phraseID);
        if (!untracked.empty())
            TodayReadStore::forEachSerpEntry(db, day, untracked, keep);
    } else {
        // The day's lists of every phrase in one walk, the asked kept.
        TodayReadStore::forEachSerpEntry(db, day, std::nullopt, keep);
    }
    // The day before's only of the phrases the day has none of.
    std::vector<int64_t> unlisted;
    for (const int64_t phraseID : asked)
        if (!lists.listed(phraseID))
            unlisted.push_back(phraseID);
    if (!unlisted.empty())
        TodayReadStore::forEachSerpEntry(db, day.adding(-1), unlisted,
                                         [&](int64_t phraseID, std::string_view storeID,
                                             std::string_view name) { lists.add(phraseID, storeID, name); });
    return lists;
}

}  // namespace quorvel
