#pragma once
// Each phrase's stored result list of a day, else of the day before, read once for the readers that
// walk the same lists (the overview's competition figures and the rivals ahead of the app). The
// entries are kept in one text buffer rather than two strings each: a large account's lists hold
// hundreds of thousands of entries.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;

class ResultLists {
  public:
    struct Entry {
        std::string_view storeID;
        std::string_view name;
    };

    // The lists of `phraseIDs` (repeats allowed) on `day`, and on the day before for those without
    // one on `day`. Throws the database's error.
    static ResultLists read(const QuorvelDatabase& db, Day day, const std::vector<int64_t>& phraseIDs);
    // The same for every phrase the app tracks (or a share of them, for parts read side by side), its
    // phrases' lists alone walked: for a read that starts before the trackings are there.
    static ResultLists readTracked(const QuorvelDatabase& db, Day day, int64_t appID,
                                   TodayReadStore::PhraseShare share = {});
    // The lists of parts read apart, of phrases none of the others has.
    static ResultLists joined(std::vector<ResultLists> parts);

    // The phrase's entries in rank order; `visit(storeID, name)` for each. None for a phrase not
    // asked or without a list on either day.
    template <typename Visit>
    void forEach(int64_t phraseID, Visit&& visit) const {
        auto found = ranges_.find(phraseID);
        if (found == ranges_.end())
            return;
        for (size_t index = found->second.first; index < found->second.second; ++index) {
            const Stored& entry = entries_[index];
            visit(std::string_view(text_).substr(entry.storeID, entry.storeIDSize),
                  std::string_view(text_).substr(entry.name, entry.nameSize));
        }
    }
    bool listed(int64_t phraseID) const { return ranges_.contains(phraseID); }

  private:
    struct Stored {
        size_t storeID;
        size_t name;
        uint32_t storeIDSize;
        uint32_t nameSize;
    };
    void add(int64_t phraseID, std::string_view storeID, std::string_view name);
    void endRun();
    // The day before's lists of those of the phrases the day has none of.
    template <typename Phrases>
    void addDayBefore(const QuorvelDatabase& db, Day day, const Phrases& phraseIDs);

    std::string text_;
    std::vector<Stored> entries_;
    std::unordered_map<int64_t, std::pair<size_t, size_t>> ranges_;  // [first, end) in entries_
    std::optional<std::pair<int64_t, size_t>> run_;                  // the phrase added last, from where
};

}  // namespace quorvel
