#pragma once
// The application model's plan sheet and the briefs it saves, for the sheet's presenter and the plan's
// requests, which need no more of the model.
#include <memory>
#include <string>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"

namespace quorvel {

class AppModel;
class PlanAppForm;
struct PlanPrefill;

// AppModel::planSheet, the read recorded; none when no sheet is open.
const std::shared_ptr<PlanAppForm>& planSheetOf(const AppModel& model);
// AppModel::planSheet, the read not recorded.
const std::shared_ptr<PlanAppForm>& untrackedPlanSheetOf(const AppModel& model);
// AppModel::planApp(): a fresh sheet from the prefill, in place of any open one.
void planAppOf(AppModel& model, const PlanPrefill& prefill);
// The sheet closed: AppModel::planSheet assigned none.
void closePlanSheetOf(AppModel& model);
// AppModel::createPlan().
MainTask<ActionOutcome> createPlanOf(AppModel& model, std::shared_ptr<PlanAppForm> form);
// AppModel::saveBrief(); the caller keeps the model alive while it runs.
MainTask<ActionOutcome> saveBriefOf(AppModel& model, std::string text, TrackedApp app);

}  // namespace quorvel
