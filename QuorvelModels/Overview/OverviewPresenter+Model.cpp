// The overview page read from the application model: which page and read models it is shown for,
// and the values it takes from the model, each read where the page needs it.
#include <variant>

#include <fmt/format.h>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Overview/OverviewPresenter+Page.h"
#include "QuorvelModels/Overview/OverviewPresenter+Scale.h"

namespace quorvel::OverviewPresenter {

namespace {

// The pages that carry values show the overview beside them.
bool showsOverview(const std::optional<Page>& page) {
    return page && !std::holds_alternative<Page::KeywordTable>(page->value) &&
           !std::holds_alternative<Page::Screen>(page->value);
}

}  // namespace

std::optional<View> present(const AppModel& model, const OverviewChoices& choices) {
    if (!showsOverview(model.page.get()))
        return std::nullopt;
    const std::optional<TodayModel> today = model.today();
    if (!today)
        return std::nullopt;
    const std::optional<OverviewModel> overview = model.overview();
    if (!overview || today->app.id != overview->app.id)
        return std::nullopt;
    const TrackedApp& app = overview->app;
    const std::optional<OverviewTrends> trends = model.overviewTrends();
    const std::optional<CategoryChartsCard> charts = model.categoryCharts();

    Reads reads{*today, *overview};
    reads.trends = trends ? &*trends : nullptr;
    reads.categoryCharts = charts ? &*charts : nullptr;
    reads.notOut = app.id && model.unreleased.get().count(*app.id) > 0;
    // One App Store Connect key serves the three Apple stores: it is saved under the App Store.
    reads.accountSaved = model.storeAccounts.get().contains(isApple(app.store) ? Store::appStore : app.store);
    reads.dailyTime = [&model] { return model.dailyTime.get(); };
    // The agent's timer runs on the computer's local clock.
    const CivilTime local = Calendar::current().civil(now());
    reads.clockTime = fmt::format("{:02}:{:02}", local.hour, local.minute);
    if (const std::optional<ShownDay>& shown = model.shownDay.get(); shown && shown->stopped())
        reads.stoppedOn = shown->day;
    reads.measuring = model.measuring.get();
    reads.stores = ToolbarPresenter::segments(model);
    reads.steps = model.steps(today->app);
    reads.followState = model.followState(app.store);
    return present(reads, choices);
}

void openSegment(AppModel& model, RankSegment segment, const std::optional<std::string>& country) {
    model.keywordFilter.set(segment == RankSegment::notRanked ? KeywordFilter::notRanked()
                                                              : KeywordFilter::segment(segment));
    model.keywordCountry.set(country && !country->empty() ? country : std::nullopt);
    model.page.set(Page::keywordTable());
}

}  // namespace quorvel::OverviewPresenter
