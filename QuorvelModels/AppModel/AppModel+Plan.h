#pragma once
// The application model's plan sheet, for the sheet's presenter, which needs no more of the model.
#include <memory>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"

namespace quorvel {

class AppModel;
class PlanAppForm;

// AppModel::planSheet, the read recorded; none when no sheet is open.
const std::shared_ptr<PlanAppForm>& planSheetOf(const AppModel& model);
// AppModel::createPlan().
MainTask<ActionOutcome> createPlanOf(AppModel& model, std::shared_ptr<PlanAppForm> form);

}  // namespace quorvel
