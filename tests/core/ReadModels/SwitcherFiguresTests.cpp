// The top-ten counts of the app switcher: today's final, else yesterday's, measured at 10 or better.
#include <gtest/gtest.h>

#include "QuorvelCore/ReadModels/SwitcherFigures.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testvalues::day;

// Each phrase stands for one case of the count, and only "tenth" meets every condition, so the
// app's total is 1.
TEST(SwitcherFigures, CountsTheKeywordsWhoseLatestFinalIsInTheTopTen) {
    testing::ReadModelRig rig;
    const TrackedApp app = rig.app(Store::appStore, "1", "Mine", true);
    const TrackedApp far = rig.app(Store::appStore, "2", "Far", true);
    const Market fr = Market::appStore("fr", "fr");
    const Phrase tenth = rig.trackedOn(app, fr, "tenth", "2025-03-01");
    const Phrase eleventh = rig.trackedOn(app, fr, "eleventh", "2025-03-01");
    const Phrase dropped = rig.trackedOn(app, fr, "dropped", "2025-03-01");
    const Phrase corrected = rig.trackedOn(app, fr, "corrected", "2025-03-01");
    const Phrase untracked = rig.phrase(fr, "untracked");
    const Phrase farOff = rig.trackedOn(far, fr, "far", "2025-03-01");
    rig.observe(app, tenth, "2025-03-09", ObservationStatus::measured(10));  // yesterday only: counts
    rig.observe(app, eleventh, "2025-03-10", ObservationStatus::measured(11));
    rig.observe(app, dropped, "2025-03-09", ObservationStatus::measured(3));
    rig.observe(app, dropped, "2025-03-10", ObservationStatus::notRanked(250));  // today's wins
    // A corrected status carries a number as well, but this 2 is not a measured rank and must not
    // count.
    rig.observe(app, corrected, "2025-03-10", ObservationStatus::corrected("other", 2));
    // Rank 1 would count if the phrase were tracked; rig.phrase alone adds no tracking.
    rig.observe(app, untracked, "2025-03-10", ObservationStatus::measured(1));
    rig.observe(far, farOff, "2025-03-10", ObservationStatus::measured(40));

    // An app with nothing in the top ten has no entry at all, not a zero: "far" at 40 is absent
    // from the map.
    EXPECT_EQ(SwitcherFigures::topTen(*rig.db, day("2025-03-10")),
              (std::map<int64_t, int64_t>{{*app.id, 1}}));
    // Trackings handed in by the caller are taken as they are: an empty list gives an empty map,
    // although the same day has a counted final above.
    EXPECT_TRUE(SwitcherFigures::topTen(*rig.db, day("2025-03-10"), std::vector<TrackingRow>{}).empty());
}

}  // namespace
}  // namespace quorvel
