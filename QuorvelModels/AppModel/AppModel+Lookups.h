#pragma once
// The application model's followed apps, main queue, registrar and owning pointers, for a request or
// a model that needs no more of the application model.
#include <memory>
#include <optional>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class AppModel;

// AppModel::allApps(): every followed app, the reads recorded.
std::vector<TrackedApp> allAppsOf(const AppModel& model);
// AppModel::main(): the queue of the model's main thread.
MainQueue& mainOf(const AppModel& model);
// The pointer that owns the model (its shared_from_this()).
std::shared_ptr<AppModel> sharedOf(AppModel& model);
// Its weak_from_this(): empty for a model no shared_ptr owns.
std::weak_ptr<AppModel> weakOf(AppModel& model);
// AppModel::registrar: what records the reads of the model's observed properties.
ObservationRegistrar& registrarOf(AppModel& model);
// AppModel::appOnScreen(): the shown product's app on the current store, the reads recorded.
std::optional<TrackedApp> appOnScreenOf(const AppModel& model);

}  // namespace quorvel
