// Copying the proposer's listing, which only the proposer's model holds.
#include "QuorvelCore/AI/PlanChecks.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel {

void AppModel::copyListing() {
    const std::optional<Proposal>& proposal = proposer().proposal.untracked();
    if (!proposal)
        return;
    show(Desktop::copy(PlanChecks::copyText(*proposal)) ? Strings::Plan::copied()
                                                        : Strings::Plan::notCopied());
}

}  // namespace quorvel
