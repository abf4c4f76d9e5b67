/*
 * Brings the page up for a session: the model loads first unless it already has, and only then is
 * a stage from the process environment applied on top.
 */
#include "QuorvelModels/Niche/NichePageState.h"

#include "QuorvelCore/Base/Linux.h"
#include "QuorvelModels/Niche/NicheModel.h"

namespace quorvel {

MainTask<void> NichePageState::load(NicheModel& model) {
    if (!model.loaded.untracked())
        co_await model.load();
    if (stage)
        co_await stage->apply(model, *this);
}

std::optional<NicheStage> NichePageState::processStage() {
    return NicheStage::fromEnvironment(Linux::environment());
}

}  // namespace quorvel
