// The screen models the application model drives: told of the app on screen, loaded with their page,
// refreshed around the page, asked for their page's table and told of a saved brief.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/ScreenModel.h"
#include "support/AppModelRig.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace ScreenModelTests {

// Writes each hook it hears, after its name, into a log shared by every fake of a test.
class Fake final : public ScreenModel {
  public:
    Fake(std::string name, std::vector<std::string>& log, std::optional<Page::Screen> page = std::nullopt,
         bool forApp = true)
        : name_(std::move(name)), log_(log), page_(page), forApp_(forApp) {}

    std::optional<Page::Screen> screen() const override { return page_; }
    bool loadsForApp() const override { return forApp_; }
    MainTask<void> load(AppModel&, std::optional<TrackedApp> app) override {
        note("load " + (app ? app->name : std::string("none")));
        co_return;
    }
    void appShown(AppModel&, const std::optional<TrackedApp>& app) override {
        note("shown " + (app ? app->name : std::string("none")));
    }
    MainTask<void> refreshBeforePage(AppModel&) override {
        note("before");
        co_return;
    }
    MainTask<void> refreshAfterPage(AppModel&) override {
        note("after");
        co_return;
    }
    MainTask<void> briefSaved(AppModel&, TrackedApp app) override {
        note("brief " + app.name);
        co_return;
    }
    std::optional<DataTable> table(const AppModel&) const override {
        return DataTable{name_, {"column"}, {{"row"}}};
    }

  private:
    void note(const std::string& what) { log_.push_back(name_ + " " + what); }
    std::string name_;
    std::vector<std::string>& log_;
    std::optional<Page::Screen> page_;
    bool forApp_;
};

// A page read of the keyword pages: loaded with the keyword's app.
class KeywordPageFake final : public ScreenModel {
  public:
    explicit KeywordPageFake(std::vector<std::string>& log) : log_(log) {}
    bool shows(const Page& page) const override { return std::holds_alternative<Page::Keyword>(page.value); }
    MainTask<void> load(AppModel&, std::optional<TrackedApp> app) override {
        log_.push_back("keyword load " + (app ? app->name : std::string("none")));
        co_return;
    }

  private:
    std::vector<std::string>& log_;
};

// The log's entries that begin with one of the prefixes, in order.
std::vector<std::string> only(const std::vector<std::string>& log, const std::vector<std::string>& words) {
    std::vector<std::string> kept;
    for (const std::string& entry : log)
        for (const std::string& word : words)
            if (entry.find(" " + word) != std::string::npos) {
                kept.push_back(entry);
                break;
            }
    return kept;
}

MainTask<void> saving(std::shared_ptr<AppModel> model, TrackedApp app, ActionOutcome& out) {
    out = co_await model->saveBrief("A calm app.", std::move(app));
}

struct ScreensRig : AppModelRig {
    std::vector<std::string> log;
    TrackedApp first = follow(Store::appStore, "81818", "First", true);
    TrackedApp second = follow(Store::appStore, "91919", "Second", true);

    // The fakes in place of the set-up's models, and both apps' products shown.
    void drive(std::vector<std::shared_ptr<ScreenModel>> fakes) {
        ScreenModels screens;
        screens.driven = std::move(fakes);
        model->adopt(std::move(screens));
        model->products = {product("First", true, {first}), product("Second", true, {second})};
    }
};

}  // namespace ScreenModelTests

using ScreenModelTests::Fake;
using ScreenModelTests::ScreensRig;

TEST(ScreenModel, EveryModelHearsOfEachNewAppOnScreen) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("a", rig.log), std::make_shared<Fake>("b", rig.log)});
    rig.model->lastProductID = "mine|Second";
    rig.model->lastProductID = "mine|Second";  // the same app: nothing new
    rig.settle();
    EXPECT_EQ(
        ScreenModelTests::only(rig.log, {"shown"}),
        (std::vector<std::string>{"a shown First", "b shown First", "a shown Second", "b shown Second"}));
}

TEST(ScreenModel, ItsPageLoadsItWithThePagesAppOrBeforeAnyIsChosen) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("steps", rig.log, Page::Screen::nextSteps, false),
               std::make_shared<Fake>("reviews", rig.log, Page::Screen::reviews)});
    rig.model->page = Page::nextSteps();
    rig.settle();
    rig.model->page = Page::reviews();
    rig.settle();
    rig.model->page = Page::ideas();  // a page without a model of its own
    rig.settle();
    EXPECT_EQ(ScreenModelTests::only(rig.log, {"load"}),
              (std::vector<std::string>{"steps load none", "reviews load First"}));
}

TEST(ScreenModel, APageOfAnotherKindLoadsTheModelThatShowsIt) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("reviews", rig.log, Page::Screen::reviews),
               std::make_shared<ScreenModelTests::KeywordPageFake>(rig.log)});
    rig.model->page = Page::keyword(*rig.second.id, 7);
    rig.settle();
    rig.model->page = Page::market(*rig.second.id, "us");  // shown by no model here: nothing is read
    rig.settle();
    EXPECT_EQ(ScreenModelTests::only(rig.log, {"load"}), (std::vector<std::string>{"keyword load Second"}));
}

TEST(ScreenModel, ARefreshGoesToEveryModelBeforeAndAfterTheShownPage) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("a", rig.log, Page::Screen::nextSteps, false),
               std::make_shared<Fake>("b", rig.log)});
    rig.model->page = Page::nextSteps();
    rig.settle();
    rig.log.clear();
    ASSERT_TRUE(awaitOnMain(rig.queue, rig.model->refresh()));
    EXPECT_EQ(ScreenModelTests::only(rig.log, {"before", "load", "after"}),
              (std::vector<std::string>{"a before", "b before", "a load none", "a after", "b after"}));
}

TEST(ScreenModel, TheShownPagesTableIsItsModels) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("Reviews", rig.log, Page::Screen::reviews)});
    rig.model->page = Page::reviews();
    EXPECT_EQ(rig.model->currentTable(), (DataTable{"Reviews", {"column"}, {{"row"}}}));
    rig.model->page = Page::proposer();  // no model of its own here
    EXPECT_FALSE(rig.model->currentTable());
    rig.settle();
}

TEST(ScreenModel, ASavedBriefIsToldToEveryModel) {
    ScreensRig rig;
    rig.drive({std::make_shared<Fake>("a", rig.log), std::make_shared<Fake>("b", rig.log)});
    ActionOutcome saved;
    ASSERT_TRUE(awaitOnMain(rig.queue, ScreenModelTests::saving(rig.model, rig.second, saved)));
    EXPECT_TRUE(saved.succeeded);
    EXPECT_EQ(ScreenModelTests::only(rig.log, {"brief"}),
              (std::vector<std::string>{"a brief Second", "b brief Second"}));
}
