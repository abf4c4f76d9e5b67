#include "QuorvelModels/Competitors/CompetitorsScreen.h"

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/PageLoad.h"
#include "QuorvelModels/AppModel/PageReads.h"

namespace quorvel {

MainTask<void> CompetitorsScreen::load(AppModel& model, std::optional<TrackedApp> app) {
    PageLoad load(model, *app);
    auto reading = readOffMain("the competitors page", [db = load.db, app = load.app, day = load.day] {
        return CompetitorFinder::measured(*db, app, day);
    });
    Reading<MeasuredCompetitors> read = co_await reading;
    load.apply("competitors", read, [&load](MeasuredCompetitors got) {
        // The read notifies on every assignment: an unchanged one is left alone.
        if (load.reads().competitorsRead.untracked() != got)
            load.reads().competitorsRead = std::move(got);
    });
}

bool CompetitorsScreen::holdsRead(const AppModel& model) const {
    return ShownReads::competitors(model).has_value();
}

}  // namespace quorvel
