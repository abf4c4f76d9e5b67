#pragma once
// Copying the proposer's listing through the application model, for the proposer's requests, which
// need no more of the model.

namespace quorvel {

class AppModel;

// AppModel::copyListing().
void copyListingOf(AppModel& model);

}  // namespace quorvel
