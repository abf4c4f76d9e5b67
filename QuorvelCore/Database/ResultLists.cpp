/*
 * Gathers search result entries by phrase, packing the store ids and names into one string and
 * keeping offsets into it. A walk feeds add, which opens a run for each phrase, and endRun turns
 * the run into that phrase's range of entries. Both readers then fill phrases without a list from
 * the day before, through addDayBefore. joined merges lists that were read apart by shifting their
 * offsets.
 */
#include "QuorvelCore/Database/ResultLists.h"

#include <set>
#include <unordered_set>
#include <vector>

namespace quorvel {

void ResultLists::add(int64_t phraseID, std::string_view storeID, std::string_view name) {
    // The walks go phrase by phrase: a run of one phrase's entries is noted once it ends.
    if (!run_ || run_->first != phraseID) {
        // The old run must close before this entry is pushed, since its end is the current entry
        // count.
        endRun();
        run_.emplace(phraseID, entries_.size());
    }
    // Offsets come from the text size before the append below. With 10 characters stored, the id
    // "12345" and the name "Chess" give offsets 10 and 15, each of size 5.
    entries_.push_back(Stored{text_.size(), text_.size() + storeID.size(),
                              static_cast<uint32_t>(storeID.size()), static_cast<uint32_t>(name.size())});
    text_.append(storeID).append(name);
}

void ResultLists::endRun() {
    if (!run_)
        return;
    // An entry of a phrase met before extends its range.
    auto range = ranges_.try_emplace(run_->first, run_->second, entries_.size()).first;
    // try_emplace leaves a known phrase's range as it was, so its end is moved here.
    range->second.second = entries_.size();
    run_.reset();
}

template <typename Phrases>
void ResultLists::addDayBefore(const QuorvelDatabase& db, Day day, const Phrases& phraseIDs) {
    // The last phrase of a walk still has its run open and no range yet, so it is closed before
    // the phrases are checked for a list.
    endRun();
    std::vector<int64_t> unlisted;
    for (const int64_t phraseID : phraseIDs)
        if (!listed(phraseID))
            unlisted.push_back(phraseID);
    if (!unlisted.empty())
        TodayReadStore::forEachSerpEntry(db, day.adding(-1), unlisted,
                                         [&](int64_t phraseID, std::string_view storeID,
                                             std::string_view name) { add(phraseID, storeID, name); });
    endRun();
}

ResultLists ResultLists::read(const QuorvelDatabase& db, Day day, const std::vector<int64_t>& phraseIDs) {
    ResultLists lists;
    if (phraseIDs.empty())
        return lists;
    // The day's lists of every phrase in one walk, the asked kept.
    const std::unordered_set<int64_t> asked(phraseIDs.begin(), phraseIDs.end());
    // The walk goes phrase by phrase: whether one is asked is looked up once for its run of entries.
    std::optional<int64_t> met;
    bool metAsked = false;
    TodayReadStore::forEachSerpEntry(db, day, std::nullopt,
                                     [&](int64_t phraseID, std::string_view storeID, std::string_view name) {
                                         // An empty met differs from any id, so the first entry is
                                         // always looked up.
                                         if (met != phraseID) {
                                             met = phraseID;
                                             metAsked = asked.contains(phraseID);
                                         }
                                         if (metAsked)
                                             lists.add(phraseID, storeID, name);
                                     });
    lists.addDayBefore(db, day, asked);
    return lists;
}

ResultLists ResultLists::readTracked(const QuorvelDatabase& db, Day day, int64_t appID,
                                     TodayReadStore::PhraseShare share) {
    ResultLists lists;
    const std::set<int64_t> tracked = TodayReadStore::forEachTrackedSerpEntry(
        db, day, appID, share, [&](int64_t phraseID, std::string_view storeID, std::string_view name) {
            lists.add(phraseID, storeID, name);
        });
    lists.addDayBefore(db, day, tracked);
    return lists;
}

ResultLists ResultLists::joined(std::vector<ResultLists> parts) {
    if (parts.empty())
        return {};
    ResultLists lists = std::move(parts.front());
    for (size_t part = 1; part < parts.size(); ++part) {
        const ResultLists& more = parts[part];
        // Both sizes are taken before anything is appended. With 100 characters and 4 entries
        // already held, an entry at offsets 0 and 5 moves to 100 and 105, and the range 0 to 2
        // becomes 4 to 6.
        const size_t text = lists.text_.size();
        const size_t entries = lists.entries_.size();
        lists.text_.append(more.text_);
        lists.entries_.reserve(entries + more.entries_.size());
        for (const Stored& entry : more.entries_)
            lists.entries_.push_back(
                Stored{entry.storeID + text, entry.name + text, entry.storeIDSize, entry.nameSize});
        // Only closed ranges are carried over, not a part's open run. For a phrase in two parts,
        // emplace keeps the earlier part's range.
        for (const auto& [phraseID, range] : more.ranges_)
            lists.ranges_.emplace(phraseID, std::pair(range.first + entries, range.second + entries));
    }
    return lists;
}

}  // namespace quorvel
