#include "QuorvelModels/Screens/Screens.h"

#include <functional>
#include <set>
#include <string>
#include <utility>

#include "QuorvelCore/Records/DeveloperAccounts/AppleHolder.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/ScreenModel.h"
#include "QuorvelModels/Competitors/CompetitorsScreen.h"
#include "QuorvelModels/Keywords/KeywordNotesModel.h"
#include "QuorvelModels/Keywords/KeywordPageScreen.h"
#include "QuorvelModels/LaunchPlan/LaunchPlanScreen.h"
#include "QuorvelModels/LocalWords/LocalWordsModel.h"
#include "QuorvelModels/NameWatch/NameWatchScreen.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/Overview/TodayPageScreen.h"
#include "QuorvelModels/Proposer/ProposerModel.h"
#include "QuorvelModels/Reviews/ReviewsModel.h"
#include "QuorvelModels/StoreHistory/StoreHistoryScreen.h"

namespace quorvel {

namespace {

// A screen model's callback: the text goes to the application model while it exists. Held weakly, so
// that a screen model never keeps the application model alive.
std::function<void(const std::string&)> handedTo(std::weak_ptr<const AppModel> owner,
                                                 void (AppModel::*tell)(const std::string&)) {
    return [owner = std::move(owner), tell](const std::string& text) {
        if (const std::shared_ptr<AppModel> model = std::const_pointer_cast<AppModel>(owner.lock()))
            ((*model).*tell)(text);
    };
}

// The keyword notes are read again before the shown page, which shows them.
class NotesScreen final : public ScreenModel {
  public:
    MainTask<void> refreshBeforePage(AppModel& model) override { co_await model.notes()->refresh(); }
};

// The to-do page reads the day's advice itself, for the shown product's apps; refreshed after the
// page, since it is recomputed when the data or the day changed. At the start it is computed once the
// first page is read, beside the rest of the refresh, so that the sidebar's count comes soon after the
// page rather than after the whole refresh.
class NextStepsScreen final : public ScreenModel {
  public:
    std::optional<Page::Screen> screen() const override { return Page::Screen::nextSteps; }
    bool loadsForApp() const override { return false; }
    MainTask<void> load(AppModel& model, std::optional<TrackedApp>) override {
        co_await model.nextSteps().refresh();
    }
    MainTask<void> refreshAfterPage(AppModel& model) override { co_await model.nextSteps().refresh(); }
    // The report reads every tracking's year (a second and more of the cores on a large file).
    bool waitsOutOthersCommits() const override { return true; }
    MainTask<void> readAtStart(AppModel& model) override { co_await model.nextSteps().refresh(); }
    std::optional<DataTable> table(const AppModel& model) const override { return model.nextSteps().table(); }
    bool offersTable(const AppModel& model) const override { return model.nextSteps().offersTable(); }
};

// The proposer follows the app on screen and drafts from its brief.
class ProposerScreen final : public ScreenModel {
  public:
    std::optional<Page::Screen> screen() const override { return Page::Screen::proposer; }
    // Its page reads nothing when shown: the proposer reads its app's drafts as the app comes on screen.
    bool loadsForApp() const override { return false; }
    void appShown(AppModel& model, const std::optional<TrackedApp>& app) override {
        model.proposer().enter(app);
    }
    MainTask<void> briefSaved(AppModel& model, TrackedApp app) override {
        // Read after the save's wait: the proposer may have moved to another app meanwhile.
        ProposerModel& drafting = model.proposer();
        const std::optional<TrackedApp>& drafted = drafting.app.untracked();
        if (drafted && drafted->id == app.id && drafting.notOut.untracked()) {
            co_await drafting.readBrief();
            co_await drafting.load();
        }
    }
    std::optional<DataTable> table(const AppModel& model) const override { return model.proposer().table(); }
};

// The reviews page shows an Apple app's reviews under the App Store entry that holds them.
class ReviewsScreen final : public ScreenModel {
  public:
    std::optional<Page::Screen> screen() const override { return Page::Screen::reviews; }
    MainTask<void> load(AppModel& model, std::optional<TrackedApp> app) override {
        if (app)
            co_await model.reviews().load(appleHolder(*app, model.allApps()));
    }
    void appShown(AppModel& model, const std::optional<TrackedApp>& app) override {
        model.reviews().leave(app ? std::optional(appleHolder(*app, model.allApps())) : std::nullopt);
    }
    bool holdsRead(const AppModel& model) const override {
        const std::optional<TrackedApp> app = model.appOnScreen();
        const std::optional<TrackedApp>& loaded = model.reviews().app.untracked();
        return !app || (loaded && loaded->id == appleHolder(*app, model.allApps()).id);
    }
    MainTask<void> refreshAfterPage(AppModel& model) override { co_await model.reviews().loadRatings(); }
    std::optional<DataTable> table(const AppModel& model) const override { return model.reviews().table(); }
};

// The local-words sheet closes when the shown product's apps are no longer its own.
class LocalWordsScreen final : public ScreenModel {
  public:
    void appShown(AppModel& model, const std::optional<TrackedApp>&) override {
        if (model.localWords.untracked() && model.localWords.untracked()->scope != model.shownProductApps())
            model.localWords = nullptr;
    }
};

}  // namespace

void adoptScreens(AppModel& model) {
    ScreenModels screens;
    screens.notes = [](const AppModel& owner) {
        return std::make_shared<KeywordNotesModel>(owner.runtime());
    };
    screens.nextSteps = [](const AppModel& owner) {
        const std::optional<Runtime>& runtime = owner.runtime();
        auto made = std::make_shared<NextStepsModel>(
            runtime, DismissalStore::database(runtime ? runtime->db : nullptr));
        made->scope = [weak = owner.weak_from_this()]() -> std::optional<std::set<int64_t>> {
            const std::shared_ptr<const AppModel> shown = weak.lock();
            return shown ? shown->shownProductApps() : std::nullopt;
        };
        return made;
    };
    screens.proposer = [](const AppModel& owner) {
        auto made = std::make_shared<ProposerModel>(owner.runtime());
        made->fail = handedTo(owner.weak_from_this(), &AppModel::fail);
        return made;
    };
    screens.reviews = [](const AppModel& owner) {
        auto made = std::make_shared<ReviewsModel>(owner.runtime());
        made->notify = handedTo(owner.weak_from_this(), &AppModel::show);
        return made;
    };
    // In the order they are driven: the notes before the page, the to-do model before the ratings
    // after it; the proposer and the reviews page follow the app on screen before the sheet is checked.
    screens.driven = {std::make_shared<NotesScreen>(),        std::make_shared<NextStepsScreen>(),
                      std::make_shared<ProposerScreen>(),     std::make_shared<ReviewsScreen>(),
                      std::make_shared<LocalWordsScreen>(),   std::make_shared<TodayPageScreen>(),
                      std::make_shared<KeywordPageScreen>(),  std::make_shared<NameWatchScreen>(),
                      std::make_shared<StoreHistoryScreen>(), std::make_shared<CompetitorsScreen>(),
                      std::make_shared<LaunchPlanScreen>()};
    model.adopt(std::move(screens));
}

std::shared_ptr<AppModel> makeAppModel(MainQueue& main) {
    return makeAppModel(main, AppModel::openLive);
}

std::shared_ptr<AppModel> makeAppModel(MainQueue& main, const RuntimeOpener& open) {
    auto model = std::make_shared<AppModel>(main, open);
    adoptScreens(*model);
    return model;
}

std::shared_ptr<AppModel> makeAppModel(MainQueue& main, const RuntimeOpener& open, AgentSite site) {
    auto model = std::make_shared<AppModel>(main, open, std::move(site));
    adoptScreens(*model);
    return model;
}

}  // namespace quorvel
