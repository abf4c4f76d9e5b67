// Copying the proposer's listing, which only the proposer's model holds.
#include "QuorvelCore/AI/PlanChecks.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Proposer/AppModel+CopyListing.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Shared/Desktop.h"

namespace quorvel {

void AppModel::copyListing() {
    const std::optional<Proposal>& proposal = proposer().proposal.untracked();
    if (!proposal)
        return;
    // The missing program asks the user to install one: a failure that stays until it is closed.
    if (Desktop::copy(PlanChecks::copyText(*proposal)))
        show(Strings::Plan::copied());
    else
        fail(Strings::Plan::notCopied());
}

void copyListingOf(AppModel& model) {
    model.copyListing();
}

}  // namespace quorvel
