#pragma once
// The requests of planning a new app and of an app's brief:
//
//   "planSheet"   the open sheet's view (PlanSheetPresenter::present), or null
//   "planApp"     name, phrases, store, country (all optional): opens a fresh sheet
//   "planEdit"    one of name, brief, keywords, store, toggle: one change of the open sheet
//   "planCreate"  creates the open sheet's plan, answered done at once
//   "planCancel"  closes the sheet
//   "saveBrief"   text: saves the brief of the current product's app on the shown store, awaited;
//                 answers {"text", "succeeded"}
//   "briefCount"  text: the counter of a brief being typed against the saved one (the launch plan's
//                 on its page, the listing proposer's anywhere else)
//   "launchPlan"  the launch-plan page's view (LaunchPlanPresenter::present), or null
//   "launchPlanStep"  action: a step button (LaunchPlanPresenter::perform)
#include <optional>

#include "QuorvelCore/Onboarding/AppPlanner.h"
#include "QuorvelModels/PlanSheet/PlanSheetPresenter.h"

namespace quorvel {
struct ServerRequest;
struct ServerTables;
}  // namespace quorvel

namespace quorvel::PlanRequests {

void add(ServerTables& tables);

// The prefill of a "planApp" request.
PlanPrefill prefill(const ServerRequest& request);
// The first acceptable change of a "planEdit" request, of name, brief, keywords, store and toggle in
// that order; none without.
std::optional<PlanSheetPresenter::Edit> edit(const ServerRequest& request);

}  // namespace quorvel::PlanRequests
