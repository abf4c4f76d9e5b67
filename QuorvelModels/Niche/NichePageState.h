#pragma once
// What the niche page keeps beside its model for one server session: the map width the page last
// reported, the openings order frozen while the pointer is over the list, whether the user has just
// acted (so the next change event is not held back), and whether the one load has been started.
// Plain fields: changing them sends no change event.
#include <cstdint>
#include <optional>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"

namespace quorvel {

class AppModel;

struct NichePageState {
    std::optional<double> mapWidth;
    std::optional<std::vector<int64_t>> frozen;
    bool asked = false;
    bool loadStarted = false;

    // How long the next change event waits: 60 ms while a run of the shown niche page goes on and
    // the user has not acted since the last event, else none. Clears `asked` either way.
    MainQueue::Duration pushDelay(const AppModel& model);
};

}  // namespace quorvel
