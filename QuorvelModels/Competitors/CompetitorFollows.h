#pragma once
// Following competitors from the competitors page and the overview: one found competitor or rival
// at a time, or a run over many that reports its progress and can be stopped. Each follow is
// AppModel::follow's step; the run's state is AppModel's followRunning and stopsFollowRun.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Competitors/Rival.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelModels/AppModel/FollowRun.h"

namespace quorvel {
class AppModel;
}  // namespace quorvel

namespace quorvel::CompetitorFollows {

// The competitor's first country, else the country of its best place.
std::string country(const FoundCompetitor& found);

// One found competitor, reporting to the user itself.
MainTask<void> follow(std::shared_ptr<AppModel> model, FoundCompetitor found);
// One rival of the today page in `store`: its first country, else "us".
MainTask<void> follow(std::shared_ptr<AppModel> model, Rival rival, Store store);
// The competitors one after another until the list ends, a step cuts the run short or the user
// stops it; a run already going on is told about instead.
MainTask<void> followAll(std::shared_ptr<AppModel> model, std::vector<FoundCompetitor> all, bool top);
// The running batch sees it before its next competitor.
void stopFollowRun(AppModel& model);
// The running batch while it belongs to the app on screen or to no app.
std::optional<FollowRun> followRun(const AppModel& model);

// The tracked competitors of the app on screen, by lower-cased display name, then store id.
std::vector<TrackedApp> competitorsOnScreen(const AppModel& model);

}  // namespace quorvel::CompetitorFollows
