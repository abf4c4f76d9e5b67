#pragma once
// The to-do page's requests:
//
//   "nextSteps"   the page's view (NextStepsPresenter::present), or null when it is not shown
//   "stepAct"     "action" with its "id" and "country" (NextStepsPresenter::act); "stepAct: which?"
//                 when the action, its card or row, or its requirement is missing
//   "stepsStore"  "store" of one of the page's other-store links; "stepsStore: which store?" otherwise
namespace quorvel {
struct ServerTables;
}

namespace quorvel::NextStepsRequests {

void add(ServerTables& tables);
// The page's first line at a start waits for the to-do report under way (part of add()).
void waitAtStart(ServerTables& tables);

}  // namespace quorvel::NextStepsRequests
