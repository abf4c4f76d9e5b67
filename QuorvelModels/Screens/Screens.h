#pragma once
// The application model with the screen models it drives: the one place that makes them all and
// hands them to it, so that the application model includes none of the screens that include it.
#include <memory>

#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

class MainQueue;

// A new application model (see AppModel's constructors) with its screen models made and handed over.
std::shared_ptr<AppModel> makeAppModel(MainQueue& main,
                                       const AppModel::RuntimeOpener& open = AppModel::openLive);
std::shared_ptr<AppModel> makeAppModel(MainQueue& main, const AppModel::RuntimeOpener& open,
                                       AppModel::AgentSite site);

// Hands the model how its screen models are made, over its runtime, and how each is driven.
void adoptScreens(AppModel& model);

}  // namespace quorvel
