#pragma once
// The application model's launch, its background agent and the daily measuring, for a settings model,
// a request or a presenter that needs no more of the model.
#include <cstdint>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"

namespace quorvel {

class AppModel;

// AppModel::applySchedule(); the caller keeps the model alive while it runs.
MainTask<ActionOutcome> applyScheduleOf(AppModel& model, int64_t hour, int64_t minute);
// AppModel::launch(): the agent set-up, then a task that refreshes once and fetches icons.
void launchOf(AppModel& model);
// AppModel::retryProblems(); the caller keeps the model alive while it runs.
MainTask<void> retryProblemsOf(AppModel& model);
// AppModel::downloadAgain() and update().
void downloadAgainOf(AppModel& model);
void updateOf(AppModel& model);
// AppModel::measureNow().
void measureNowOf(AppModel& model);
// AppModel::measuring and offersMove, the reads recorded.
bool measuringOf(const AppModel& model);
bool offersMoveOf(const AppModel& model);

}  // namespace quorvel
