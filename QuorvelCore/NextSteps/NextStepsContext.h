#pragma once
// What the step rules know of one of the user's own apps on the report day, read once and shared by
// every rule: its tracking rows, two weeks of final ranks of the app, the finals of today and yesterday
// of its competitors (two weeks of a competitor are read per phrase, for the few phrases that need
// them: all of them would be the largest thing the advice holds), the store ids of the user's apps, the live
// listing per country and the stored search results of each tracked phrase.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/NextSteps/LiveListing.h"
#include "QuorvelCore/NextSteps/WordSplits.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Search/SearchPage.h"

namespace quorvel {

class QuorvelDatabase;

struct StoredResults {
    std::vector<SearchEntry> entries{};
    Day day{};
};

struct NextStepsContext {
    std::shared_ptr<const QuorvelDatabase> db;
    TrackedApp app{};
    int64_t appID = 0;
    Day today{};
    // The app's rows in its own store that began on or before today, in the order given.
    std::vector<TrackingRow> rows{};
    History history;                                   // the app's finals from today - 13 through today
    std::vector<TrackedApp> competitors{};             // in the app's store, in the order of the app list
    std::map<int64_t, History> competitorHistories{};  // the competitors' finals of yesterday and today
    std::set<std::string> mine{};                      // store ids of the user's apps in the app's store
    std::map<std::string, LiveListing> listings{};
    std::map<int64_t, StoredResults> tops{};
    std::map<int64_t, std::optional<int64_t>> popularities{};  // of each row's phrase, by phrase id
    // The words of the names and subtitles the rules look at, split on first use: a memo the
    // rules share, so a const context still fills it.
    mutable WordSplits splits{};

    // Whether the context of `app` keeps the row among its rows.
    static bool keeps(const TrackedApp& app, const TrackingRow& row, Day today);

    // Throws StorageError::corrupt("app without id") for an app without id, and the database's error.
    NextStepsContext(std::shared_ptr<const QuorvelDatabase> db, const TrackedApp& app,
                     const std::vector<TrackedApp>& apps, std::vector<TrackingRow> trackings, Day today);

    // The competitor's finals of the phrase from today - 13 through today. Throws the database's error.
    History competitorWeeks(int64_t competitorID, int64_t phraseID) const;
    // The popularity of the row's keyword in its country (PopularityStore::popularity), read with the
    // rows. Throws the database's error for a row the context was not made with.
    std::optional<int64_t> popularity(const TrackingRow& row) const;
    // The stored results used for the phrase; an empty list dated today for a phrase not tracked.
    StoredResults top(int64_t phraseID) const;
    // Single-word brands of the other apps on the phrase's results and of the competitors, unless
    // the word is also an ordinary word of some name or subtitle there.
    std::set<std::string> brands(int64_t phraseID) const;
    // The competitors already in the top ten on enough of the app's keywords (one with fewer than
    // three distinct keywords, else two).
    std::vector<TrackedApp> closeCompetitors() const;
    // The entry's name; else its stored store app's; else its store id. Throws the database's error.
    std::string name(const SearchEntry& entry, const std::string& country) const;
    // The app's short name, or its full name where the short one is the keyword itself.
    static std::string rivalName(const TrackedApp& app, const std::string& keyword);
};

}  // namespace quorvel
