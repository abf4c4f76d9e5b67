#pragma once
// What the niche page keeps beside its model for one server session: the map width the page last
// reported, the openings order frozen while the pointer is over the list, whether the user has just
// acted (so the next change event is not held back), whether the one load has been started, the
// staging switch read at creation and how many phrases a live stage has revealed.
// Plain fields: changing them sends no change event.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/Niche/NicheStage.h"

namespace quorvel {

class AppModel;
class NicheModel;

struct NichePageState {
    std::optional<double> mapWidth;
    std::optional<std::vector<int64_t>> frozen;
    bool asked = false;
    bool loadStarted = false;
    std::optional<NicheStage> stage = processStage();
    std::optional<int64_t> revealed;
    // Held while the state lives: a live stage's steps, which go on after the request that started
    // them, stop once the session that held the state has gone.
    std::shared_ptr<const bool> life = std::make_shared<const bool>(true);

    // How long the next change event waits: 60 ms while a run of the shown niche page goes on and
    // the user has not acted since the last event, else none. Clears `asked` either way.
    MainQueue::Duration pushDelay(const AppModel& model);
    // Loads the model unless it is loaded, then applies the stage; the caller makes sure this runs
    // once per session.
    MainTask<void> load(NicheModel& model);

    // The stage of this process's environment.
    static std::optional<NicheStage> processStage();
};

}  // namespace quorvel
