#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/AppModel/ProblemTexts.h"

namespace quorvel {

// Unlike the other pages, the plan is kept whichever app is on screen: the page itself shows it only
// for its own app. A reading of a load that is no longer current is dropped, its failure too, so that
// an old failure cannot stand beside the newer load's plan.
void AppModel::applyLaunchPlan(int64_t run, std::variant<LaunchPlanModel, std::exception_ptr>& reading) {
    if (run != loadRun_)
        return;
    if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&reading)) {
        const std::string text = Strings::Notice::readFailed(Strings::Errors::plain(*error));
        ProblemTexts::set(problems, "launchPlan", text);
        return;
    }
    pageReads().launchPlan = std::get<LaunchPlanModel>(std::move(reading));
    ProblemTexts::clear(problems, "launchPlan");
}

}  // namespace quorvel
