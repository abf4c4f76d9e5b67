#pragma once
// The application model's follow state of a store, for a request that needs no more of the model.
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Shared/FollowState.h"

namespace quorvel {

class AppModel;

// AppModel::followState(): the follows asked for and under way in `store`, the reads recorded.
FollowState followStateOf(const AppModel& model, Store store);

}  // namespace quorvel
