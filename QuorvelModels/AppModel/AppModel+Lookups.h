#pragma once
// The application model's followed apps, main queue and owning pointer, for a request or a model that
// needs no more of the application model.
#include <memory>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class AppModel;

// AppModel::allApps(): every followed app, the reads recorded.
std::vector<TrackedApp> allAppsOf(const AppModel& model);
// AppModel::main(): the queue of the model's main thread.
MainQueue& mainOf(const AppModel& model);
// The pointer that owns the model (its shared_from_this()).
std::shared_ptr<AppModel> sharedOf(AppModel& model);

}  // namespace quorvel
