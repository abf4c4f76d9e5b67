#pragma once
// The competitors of one of the user's apps as the daily measurement met them in the app's own
// searches, with the apps already followed and the competitors' listing changes.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Competitors/RivalChanges.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

struct MeasuredCompetitors {
    // The size of best().
    static constexpr int64_t topCount = CompetitorFinder::cap;

    TrackedApp app{};
    CompetitorFinder finder;
    std::set<Day> days{};                   // the days whose stored pages were used
    std::set<std::string> followed{};       // store ids already followed in the app's store
    std::optional<RivalChanges> changes{};  // always present when read by CompetitorFinder::measured

    // All for the app's store.
    std::vector<FoundCompetitor> found() const { return finder.ranked(app.store); }
    std::vector<FoundCompetitor> close() const { return finder.close(app.store); }
    int64_t keywords() const { return static_cast<int64_t>(finder.keywords().size()); }
    int64_t searchedKeywords() const { return finder.searchedKeywords(app.store); }
    std::vector<FoundCompetitor> best() const { return finder.best(app.store, topCount); }
    // best() and found() without the apps already followed, order kept.
    std::vector<FoundCompetitor> bestToFollow() const;
    std::vector<FoundCompetitor> allToFollow() const;

    // What CompetitorFinder::measured reads but the listing changes, for readers that show none of
    // them: `changes` stays empty. Throws the database's error.
    static MeasuredCompetitors withoutChanges(const QuorvelDatabase& db, const TrackedApp& app, Day today);

    bool operator==(const MeasuredCompetitors&) const = default;
};

}  // namespace quorvel
