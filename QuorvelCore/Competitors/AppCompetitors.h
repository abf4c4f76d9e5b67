#pragma once
// Which tracked apps compete with which of the user's own apps, worked out on demand from the
// recorded competitor links and from the apps that stood in the top ten of an own app's tracked
// phrases over the last 90 days.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class QuorvelDatabase;

struct AppCompetitors {
    // Days, today included, over which a top-ten place counts.
    static constexpr int64_t window = 90;

    std::map<int64_t, std::set<int64_t>> byApp{};  // own app id -> its competitors
    std::map<int64_t, int64_t> owners{};           // competitor -> the own app it belongs to most
    std::set<int64_t> unattached{};                // competitors of no own app read

    // For the own apps `of` (apps without id skipped), against every other app of `apps` in the same
    // store. Throws the database's error.
    static AppCompetitors read(const QuorvelDatabase& db, const std::vector<TrackedApp>& apps,
                               const std::vector<TrackedApp>& of, Day today);
    // For every own app.
    static AppCompetitors read(const QuorvelDatabase& db, Day today);
    // An own app's competitors; for a competitor, the other competitors of the own apps it competes
    // with; empty for an app without id.
    std::set<int64_t> competitors(const TrackedApp& app) const;
    // The competitors of one app, reading only what that needs.
    static std::set<int64_t> of(const TrackedApp& app, const QuorvelDatabase& db, Day today);

    bool operator==(const AppCompetitors&) const = default;
};

}  // namespace quorvel
