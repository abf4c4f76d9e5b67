#pragma once
// The application model with the screen models it drives: the one place that makes them all and
// hands them to it, so that the application model includes none of the screens that include it.
#include <memory>

#include "QuorvelModels/AppModel/AgentSite.h"
#include "QuorvelModels/AppModel/RuntimeOpener.h"

namespace quorvel {

class AppModel;
class MainQueue;

// A new application model (see AppModel's constructors) with its screen models made and handed over.
// The first over the live runtime (AppModel::openLive).
std::shared_ptr<AppModel> makeAppModel(MainQueue& main);
std::shared_ptr<AppModel> makeAppModel(MainQueue& main, const RuntimeOpener& open);
std::shared_ptr<AppModel> makeAppModel(MainQueue& main, const RuntimeOpener& open, AgentSite site);

// Hands the model how its screen models are made, over its runtime, and how each is driven.
void adoptScreens(AppModel& model);

}  // namespace quorvel
