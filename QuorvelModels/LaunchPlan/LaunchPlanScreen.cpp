#include "QuorvelModels/LaunchPlan/LaunchPlanScreen.h"

#include <exception>
#include <utility>
#include <variant>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/ReadModels/LaunchPlan.h"
#include "QuorvelModels/AppModel/PageLoad.h"
#include "QuorvelModels/AppModel/PageReads.h"

namespace quorvel {

// A reading of a load that is no longer current is dropped, its failure too, so that an old failure
// cannot stand beside the newer load's plan.
MainTask<void> LaunchPlanScreen::load(AppModel& model, std::optional<TrackedApp> app) {
    PageLoad load(model, *app);
    auto reading = load.read("the launch plan", [db = load.db, app = load.app, day = load.day] {
        return LaunchPlan::model(*db, app, day);
    });
    Reading<LaunchPlanModel> read = co_await std::move(reading);
    if (!load.latest())
        co_return;
    if (const std::exception_ptr* error = std::get_if<std::exception_ptr>(&read)) {
        load.failed("launchPlan", *error);
        co_return;
    }
    load.reads().launchPlan = std::get<LaunchPlanModel>(std::move(read));
    load.succeeded("launchPlan");
}

}  // namespace quorvel
