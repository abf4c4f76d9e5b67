#include "QuorvelModels/Proposer/ProposerModel.h"

namespace quorvel {

void ProposerModel::enter(const std::optional<TrackedApp>& next) {
    if (app.untracked() != next)
        app = next;
}

}  // namespace quorvel
