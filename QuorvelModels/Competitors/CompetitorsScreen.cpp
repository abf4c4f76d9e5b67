#include "QuorvelModels/Competitors/CompetitorsScreen.h"

#include <utility>
#include <variant>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/AppModel+ReadsInPlace.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/AppModel/PageLoad.h"
#include "QuorvelModels/AppModel/PageReads.h"

namespace quorvel {

MainTask<void> CompetitorsScreen::load(AppModel& model, std::optional<TrackedApp> app) {
    PageLoad load(model, *app);
    auto reading = load.read("the competitors page", [db = load.db, app = load.app, day = load.day] {
        return CompetitorFinder::measured(*db, app, day);
    });
    Reading<MeasuredCompetitors> read = co_await std::move(reading);
    load.apply("competitors", read, [&load](MeasuredCompetitors got) {
        // The read notifies on every assignment: an unchanged one is left alone.
        if (load.reads().competitorsRead.untracked() != got)
            load.reads().competitorsRead = std::move(got);
    });
}

MainTask<std::optional<Page>> CompetitorsScreen::readAhead(AppModel& model, TrackedApp app, Day day) {
    if (holdsRead(model))
        co_return std::nullopt;
    auto reading = readOffMain("the competitors page, read ahead", [db = runtimeOf(model)->db, app, day] {
        return atLowerPriority([&] { return CompetitorFinder::measured(*db, app, day); });
    });
    Reading<MeasuredCompetitors> read = co_await reading;
    // A failed read is the page's own load's to read again and tell when the page opens.
    MeasuredCompetitors* got = std::get_if<MeasuredCompetitors>(&read);
    const std::optional<TrackedApp> shown = appOnScreenOf(model);
    if (!got || !shown || shown->id != app.id || holdsRead(model))
        co_return std::nullopt;
    pageReadsOf(model).competitorsRead = std::move(*got);
    co_return Page::competitors();
}

bool CompetitorsScreen::holdsRead(const AppModel& model) const {
    // Looked at where it is kept: a reading of thousands of apps is long to copy.
    return ReadsInPlace::competitors(model) != nullptr;
}

}  // namespace quorvel
