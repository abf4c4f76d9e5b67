#pragma once
// The user's own apps and the trackings of those apps, read together off the main thread by the
// first-run steps that plan from both. A failed read of the trackings is logged under `doing` and
// leaves none.
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {
class QuorvelDatabase;

struct OwnAppsAndTrackings {
    std::vector<TrackedApp> apps;
    std::vector<TrackingRow> trackings;

    static OwnAppsAndTrackings read(const QuorvelDatabase& db, std::string_view doing);
};

}  // namespace quorvel
