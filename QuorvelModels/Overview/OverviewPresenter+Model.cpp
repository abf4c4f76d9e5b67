// The overview page read from the application model: which page and read models it is shown for,
// and the values it takes from the model, each read where the page needs it.
#include <variant>

#include <fmt/format.h>

#include "QuorvelCore/AppStore/ChartCard.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/AppModel/AppModel+Launch.h"
#include "QuorvelModels/AppModel/AppModel+Overview.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/AppModel/AppModel+ReadsInPlace.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/AppModel/AppModel+Steps.h"
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"
#include "QuorvelModels/Overview/OverviewPresenter+Scale.h"

namespace quorvel::OverviewPresenter {

std::string clockTime(const AppModel& model) {
    // The agent's timer runs on the computer's local clock.
    const CivilTime local = Calendar::current().civil(nowOf(model));
    return fmt::format("{:02}:{:02}", local.hour, local.minute);
}

bool dailyTimeGone(const AppModel& model) {
    // Both texts are zero-padded "HH:mm", so they compare as times, as the pill compares them.
    const std::optional<std::string>& time = ProductFigures::dailyTime(model);
    return time && *time < clockTime(model);
}

// The pages that carry values show the overview beside them.
bool showsOverview(const std::optional<Page>& page) {
    return page && !std::holds_alternative<Page::KeywordTable>(page->value) &&
           !std::holds_alternative<Page::Screen>(page->value);
}

std::optional<View> present(const AppModel& model, const OverviewChoices& choices) {
    if (!showsOverview(ShownPage::get(model)))
        return std::nullopt;
    // Read where they are kept: on a large account a copy of both costs more than the view.
    const TodayModel* today = ReadsInPlace::today(model);
    if (!today)
        return std::nullopt;
    const OverviewModel* overview = ReadsInPlace::overview(model);
    if (!overview || today->app.id != overview->app.id)
        return std::nullopt;
    const TrackedApp& app = overview->app;
    const std::optional<OverviewTrends> trends = overviewTrendsOf(model);
    const std::optional<CategoryChartsCard> charts = categoryChartsOf(model);

    Reads reads{*today, *overview};
    reads.trends = trends ? &*trends : nullptr;
    reads.categoryCharts = charts ? &*charts : nullptr;
    reads.notOut = app.id && ProductFigures::unreleased(model).count(*app.id) > 0;
    // One App Store Connect key serves the three Apple stores: it is saved under the App Store.
    reads.accountSaved =
        ProductFigures::storeAccounts(model).contains(isApple(app.store) ? Store::appStore : app.store);
    // Read with the clock's look at it, so that the pill turns once the time goes by.
    reads.dailyTime = [&model] {
        (void)ProductFigures::dailyTimePassed(model);
        return ProductFigures::dailyTime(model);
    };
    reads.clockTime = clockTime(model);
    if (const std::optional<ShownDay>& shown = ProductFigures::shownDay(model); shown && shown->stopped())
        reads.stoppedOn = shown->day;
    reads.measuring = measuringOf(model);
    reads.stores = ToolbarPresenter::segments(model);
    reads.steps = stepsOf(model, today->app);
    reads.stepsReported = stepsReportedOf(model);
    reads.followState = followStateOf(model, app.store);
    return present(reads, choices);
}

void openSegment(AppModel& model, RankSegment segment, const std::optional<std::string>& country) {
    ShownPage::openKeywordTable(
        model,
        segment == RankSegment::notRanked ? KeywordFilter::notRanked() : KeywordFilter::segment(segment),
        country && !country->empty() ? country : std::nullopt);
}

}  // namespace quorvel::OverviewPresenter
