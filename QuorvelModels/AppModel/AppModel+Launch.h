#pragma once
// The application model's schedule of the daily measuring, for a settings model that needs no more
// of the model.
#include <cstdint>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"

namespace quorvel {

class AppModel;

// AppModel::applySchedule(); the caller keeps the model alive while it runs.
MainTask<ActionOutcome> applyScheduleOf(AppModel& model, int64_t hour, int64_t minute);

}  // namespace quorvel
