#pragma once
// The overview page of one app as one view: its header with the day's measurement pill and the
// downloads figure, then the sections. present() reads the application model and answers nothing
// when the page shown has no overview or its read models are not loaded; the pure part works on
// the read models it is given, so that it can be built and tested without a model.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/Chrome/ToolbarPresenter.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Overview/HeaderFigure.h"
#include "QuorvelModels/Overview/Line.h"
#include "QuorvelModels/Overview/OverviewChoices.h"
#include "QuorvelModels/Overview/OverviewPresenter+Charts.h"
#include "QuorvelModels/Overview/OverviewPresenter+Panels.h"
#include "QuorvelModels/Overview/OverviewPresenter+Scale.h"
#include "QuorvelModels/Shared/AttentionItem.h"
#include "QuorvelModels/Shared/FollowState.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

class AppModel;
struct OverviewModel;
struct OverviewTrends;
struct TodayModel;

namespace OverviewPresenter {

struct Motion {
    bool sweep = false;
    bool atOnce = false;
    bool operator==(const Motion&) const = default;
};

struct Pill {
    Ph glyph = Ph::clock;
    Hue hue = Hue::graphite;
    std::string text;
    std::optional<std::string> help{};
    bool operator==(const Pill&) const = default;
};

struct Header {
    std::string store;
    std::string storeID;
    std::string name;
    std::string subtitle;
    std::optional<HeaderFigure> figure{};
    Pill pill{};
    std::vector<ToolbarPresenter::Segment> stores{};
    std::optional<Line> notOut{};
    std::optional<std::string> headline{};
    bool operator==(const Header&) const = default;
};

using WatchItem = AttentionItem;

struct Watch {
    std::string title;
    std::string count;
    int64_t limit = 3;
    std::string showAll;
    std::string showLess;
    std::string new_;  // "new"
    std::string opensItsPage;
    std::vector<WatchItem> items{};
    bool operator==(const Watch&) const = default;
};

struct View {
    std::optional<int64_t> appID{};
    Motion motion{};
    Header header{};
    Scale scale{};
    std::optional<Daily> daily{};
    std::optional<Rating> rating{};
    std::optional<Category> category{};
    std::optional<Watch> watch{};
    Steps steps{};
    Moves ups{};
    Moves downs{};
    Rivals rivals{};
    std::optional<Countries> countries{};
    std::optional<Setup> setup{};
    std::string seeAll;
    Ph arrowRight = Ph::arrowRight;
    Ph caretRight = Ph::caretRight;
    Ph caretDown = Ph::caretDown;
    Ph caretUp = Ph::caretUp;
    Ph question = Ph::question;
    bool operator==(const View&) const = default;
};

// What the page is built from, once the today and overview models are known to be the shown app's.
// The lazily read values are asked for only where the page needs them, so that the change watch
// records no more than the page shows.
struct Reads {
    Reads(const TodayModel& today, const OverviewModel& overview) : today(today), overview(overview) {}

    const TodayModel& today;
    const OverviewModel& overview;
    const OverviewTrends* trends = nullptr;              // of any app; used only when it is this one's
    const CategoryChartsCard* categoryCharts = nullptr;  // likewise
    bool notOut = false;
    bool accountSaved = false;  // developer-account credentials are saved for the app's store
    std::function<std::optional<std::string>()> dailyTime;  // asked only without a run today
    std::string clockTime{};  // the local time now, "HH:mm"; a daily time before it has passed for today
    std::optional<Day> stoppedOn{};  // the day shown when measuring stopped before yesterday
    bool measuring = false;          // a Measure Now run is under way: the pill says so, not the last run
    std::vector<ToolbarPresenter::Segment> stores{};
    std::vector<NextStep> steps{};
    bool stepsReported = true;  // false while the first to-do report is not computed yet
    FollowState followState{};
};

// The page, or nothing on a page without an overview or without the shown app's read models.
std::optional<View> present(const AppModel& model, const OverviewChoices& choices);
// The local time now on the model's clock (the runtime's), "HH:mm": what the pill reads of the clock.
std::string clockTime(const AppModel& model);
// Whether the model's daily time is gone by for today at clockTime(): all that the clock moves of
// the page, for the key its kept text is kept under. False without a daily time.
bool dailyTimeGone(const AppModel& model);
// Whether `page` has the overview: the day page and the pages drawn over it (those that carry values).
bool showsOverview(const std::optional<Page>& page);
// The page of the read models given.
View present(const Reads& reads, const OverviewChoices& choices);
// No panel for nothing to watch.
std::optional<Watch> watch(const std::vector<AttentionItem>& items);
// The day's measurement state. Without a run today, the daily time is named only while it is still
// to come at `clockTime` ("HH:mm"). A day shown because measuring stopped is named, never "today".
Pill pill(const TodayModel& today, const std::function<std::optional<std::string>()>& dailyTime,
          const std::string& clockTime, const std::optional<Day>& stoppedOn = std::nullopt);

void to_json(JSON& json, const Motion& motion);
void to_json(JSON& json, const Pill& pill);
void to_json(JSON& json, const Header& header);
void to_json(JSON& json, const Watch& watch);
void to_json(JSON& json, const View& view);
// The same text as the tree gives, written as it goes.
void write(JSONStream& out, const View& view);
// The app of a text that write() wrote, compact, for a view with an app that does not sweep in; none
// for any other text. An app's entrance is claimed when the page asks, so a view's text is made and
// kept without it, and the sweep is set in the text sent.
std::optional<int64_t> appOfText(std::string_view text);
// That text (one appOfText() reads) as the same view sweeping in writes it.
std::string sweptIn(std::string_view text);

}  // namespace OverviewPresenter

void to_json(JSON& json, const AttentionItem::Run& run);
void to_json(JSON& json, const AttentionItem& item);

}  // namespace quorvel
