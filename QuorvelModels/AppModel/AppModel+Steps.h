#pragma once
// The application model's next steps and the steps whose keywords are being tracked, for the to-do
// page's presenter and actions and the overview, which need no more of the model.
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class AppModel;
struct NextStep;

// AppModel::steps(): the open next steps of every app of the app's product.
std::vector<NextStep> stepsOf(const AppModel& model, const TrackedApp& app);
// Whether the to-do model holds a report yet: before the first, an empty list of steps tells nothing.
bool stepsReportedOf(const AppModel& model);
// AppModel::trackingSteps, the read recorded or not.
const std::set<std::string>& trackingStepsOf(const AppModel& model);
const std::set<std::string>& untrackedTrackingStepsOf(const AppModel& model);
// The step's id put in AppModel::trackingSteps, or taken out: changed in place, always announced.
void markTrackingStepOf(AppModel& model, const std::string& id, bool tracking);

}  // namespace quorvel
