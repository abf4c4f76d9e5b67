#pragma once
// Tracking a keyword through the application model, for a sheet, a step or a request that needs no
// more of the model.
#include <string>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"

namespace quorvel {

class AppModel;

// AppModel::track(); the caller keeps the model alive while it runs.
MainTask<ActionOutcome> trackOf(AppModel& model, TrackedApp app, std::string concept_, std::string country,
                                std::string language, std::string phrase);

}  // namespace quorvel
