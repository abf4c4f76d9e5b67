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

namespace quorvel {
struct ServerTables;
}  // namespace quorvel

namespace quorvel::PlanRequests {

void add(ServerTables& tables);

}  // namespace quorvel::PlanRequests
