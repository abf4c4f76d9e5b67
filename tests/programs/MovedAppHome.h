#pragma once
// A replayed home whose own app moved since yesterday, so the day has a notice for every channel the
// agent sends alerts to, with the home's folders in the environment and no moved data folder.
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "programs/ReplayHome.h"
#include "support/ScopedVariable.h"

namespace quorvel::testing {

struct MovedAppHome {
    ReplayHome home;
    ScopedVariable homeVariable{"HOME", home.path().string()};
    ScopedVariable config{"XDG_CONFIG_HOME", (home.path() / "config").string()};
    ScopedVariable data{"XDG_DATA_HOME", (home.path() / "data").string()};
    ScopedVariable moved{"QUORVEL_DATA_DIR", std::nullopt};
    Instant start = earlyToday();
    Day day = Day::of(start, Calendar::utc());
    // The own app's pair: ranked today, twenty places lower yesterday.
    ReplayPair mine;

    explicit MovedAppHome(const std::string& prefix) : home(prefix) {
        const std::vector<ReplayPair> pairs = home.seed(day, true);
        mine = *std::find_if(pairs.begin(), pairs.end(), [](const ReplayPair& pair) { return pair.rank; });
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
        for (TrackedApp app : db->apps()) {
            if (app.id == mine.app) {
                app.isMine = true;
                db->upsert(app);
            }
        }
        ObservationStore::record(
            *db, observationOf(day.adding(-1), mine.app, mine.phrase, RankObservation::final,
                               ObservationStatus::measured(*mine.rank + 20, std::nullopt, std::nullopt),
                               start - std::chrono::hours(20), "play"));
    }
};

}  // namespace quorvel::testing
