#pragma once
// The application model's page loads as a load or a waiting request sees them, for one that needs no
// more of the model.
#include <cstdint>
#include <functional>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class AppModel;

namespace ShownLoad {

// AppModel::loadRun(): the generation of page loads.
int64_t run(const AppModel& model);
// AppModel::pageDay(): the day the shown page is read for.
Day day(const AppModel& model);
// AppModel::dataGeneration(): a number that moves at each commit to the file, asked off the main
// thread; the caller keeps the model alive while it runs.
MainTask<int64_t> generation(AppModel& model);
// AppModel::countsBeforePage(): waits until the keyword counts of the refresh under way are set, as a
// page's data lands only after them.
MainTask<void> countsSet(AppModel& model);
// AppModel::stillShown(): whether `app` is still on screen and the load `run` still current.
bool stillShown(const AppModel& model, int64_t run, const TrackedApp& app);
// AppModel::pageLoading() and afterPageLoads(): whether a page opened without its read is still
// reading, and what runs once none is.
bool loading(const AppModel& model);
void afterLoads(AppModel& model, std::function<void()> then);

}  // namespace ShownLoad

}  // namespace quorvel
