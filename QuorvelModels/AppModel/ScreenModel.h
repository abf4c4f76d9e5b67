#pragma once
// A screen's model as the application model drives it: told when another app comes on screen,
// loaded while its page is shown (the page reads of the screens are such models), refreshed with the rest,
// asked for its page's table. The screens' set-up (QuorvelModels/Screens) hands over how each model is made
// and how each is driven, so that the application model knows them by name only. Every hook does nothing
// unless overridden. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/DataTable.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelModels/AppModel/Page.h"

namespace quorvel {

class AppModel;
class KeywordNotesModel;
class NextStepsModel;
class ProposerModel;
class ReviewsModel;

class ScreenModel {
  public:
    virtual ~ScreenModel() = default;

    // The page it loads and whose table it gives; none for a model without a page of its own.
    virtual std::optional<Page::Screen> screen() const { return std::nullopt; }
    // Whether the page is its own: by default the page of its screen. A model that reads a page of
    // another kind (an app's day page, a keyword's) says so here.
    virtual bool shows(const Page& page) const;
    // Whether its page is loaded for the page's app, chosen first (which may change the store); the
    // others load before any app is chosen, with none.
    virtual bool loadsForApp() const { return true; }
    // Its page is shown and (re)loaded.
    virtual MainTask<void> load(AppModel& model, std::optional<TrackedApp> app);
    // Whether the read its load made for the page `readFor` shows the page `shown` as it is, when
    // the app, the day and the data are those it was read over (HeldReads): `shown` is then not read
    // again. False for a model whose read depends on more than those.
    virtual bool showsAgain(const Page& readFor, const Page& shown) const;
    // Whether its read depends on the days the keyword page charts (AppModel::keywordDays): a read
    // that does not is shown again over other days. False unless overridden.
    virtual bool readsKeywordDays() const { return false; }
    // The first instant at which the read its last load applied would read otherwise over the same
    // app, day and data, by the clock alone (HeldReads): it is shown again only before then. None,
    // unless overridden, for a read the clock moves nothing of.
    virtual std::optional<Instant> turns() const { return std::nullopt; }
    // Whether its page can be drawn from what it holds for the app on screen while a load reads the
    // page again. The change event of an opening whose page holds nothing waits for its load (for a
    // moment), so that the page is drawn once with its read rather than empty and again after a
    // second event. At hand unless overridden.
    virtual bool holdsRead(const AppModel& model) const;
    // Another app, or none, came on screen.
    virtual void appShown(AppModel& model, const std::optional<TrackedApp>& app);
    // A refresh: before the shown page is read again (what the page shows of this model), and after.
    virtual MainTask<void> refreshBeforePage(AppModel& model);
    virtual MainTask<void> refreshAfterPage(AppModel& model);
    // Whether refreshAfterPage may wait while another program's commits come (AppModel::
    // reportPauseForCommits): what it reads costs more than the page and is read whole again.
    virtual bool waitsOutOthersCommits() const { return false; }
    // The start's refresh: a read begun with it and run beside it, so that what it reads comes as
    // soon as it can rather than after the page.
    virtual MainTask<void> readAtStart(AppModel& model);
    // Once the start's work is done (AppModel::readAhead): the read of its page for `app` on `day`,
    // before the page is first opened, for a page whose read takes long; applied as its load applies
    // it, while `app` is on screen and nothing is held for it. Answers the page it was read for, none
    // when nothing was applied. Reads nothing unless overridden.
    virtual MainTask<std::optional<Page>> readAhead(AppModel& model, TrackedApp app, Day day);
    // The app's brief was saved.
    virtual MainTask<void> briefSaved(AppModel& model, TrackedApp app);
    // Its page's table for copying and export; none while it keeps none.
    virtual std::optional<DataTable> table(const AppModel&) const { return std::nullopt; }
    // Whether table() gives one, with the reads that tell it: a screen whose table takes long to make
    // answers without making it.
    virtual bool offersTable(const AppModel& model) const { return table(model).has_value(); }
};

// What the set-up hands the application model: how the models it hands out by name are made (at
// their first read), and every screen it drives, in the order it drives them.
struct ScreenModels {
    template <typename Model>
    using Maker = std::function<std::shared_ptr<Model>(const AppModel&)>;
    Maker<KeywordNotesModel> notes;
    Maker<NextStepsModel> nextSteps;
    Maker<ProposerModel> proposer;
    Maker<ReviewsModel> reviews;
    std::vector<std::shared_ptr<ScreenModel>> driven;
};

}  // namespace quorvel
