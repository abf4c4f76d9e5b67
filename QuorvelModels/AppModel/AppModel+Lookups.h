#pragma once
// The application model's followed apps and main queue, for a request that needs no more of the model.
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class AppModel;

// AppModel::allApps(): every followed app, the reads recorded.
std::vector<TrackedApp> allAppsOf(const AppModel& model);
// AppModel::main(): the queue of the model's main thread.
MainQueue& mainOf(const AppModel& model);

}  // namespace quorvel
