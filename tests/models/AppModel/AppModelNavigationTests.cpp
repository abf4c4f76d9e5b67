// Moving between products and pages, and the page loads that follow.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/SQLite.h"
#include "support/AppModelRig.h"

#include <climits>

using namespace quorvel;
using namespace quorvel::testing;

namespace {

struct ThreeOwn {
    AppModelRig rig;
    std::vector<Product> mine;
    Product rival;
    ThreeOwn() {
        for (int i = 1; i <= 3; ++i) {
            const std::string name = "P" + std::to_string(i);
            mine.push_back(
                product(name, true, {rig.follow(Store::appStore, std::to_string(10000 + i), name, true)}));
        }
        rival = product("R", false, {rig.follow(Store::appStore, "20000", "R", false)});
        rig.model->products = {mine[0], rival, mine[1], mine[2]};
    }
};

}  // namespace

TEST(AppModelNavigation, ShowAppCyclesThroughTheOwnProducts) {
    struct Case {
        std::string shown;
        int64_t offset;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"mine|P3", 1, "mine|P1"},         {"mine|P3", -1, "mine|P2"},        {"mine|P3", 5, "mine|P2"},
        {"mine|P3", -4, "mine|P2"},        {"watched|R", 1, "mine|P1"},       {"watched|R", -1, "mine|P3"},
        {"mine|P1", INT64_MIN, "mine|P2"}, {"mine|P1", INT64_MAX, "mine|P2"},
    };
    for (const Case& c : cases) {
        ThreeOwn fixture;
        AppModel& model = *fixture.rig.model;
        model.selectProduct(c.shown);
        model.showApp(c.offset);
        EXPECT_EQ(model.page.untracked(), Page::today(c.expected)) << c.shown << " " << c.offset;
    }
}

TEST(AppModelNavigation, ShowAppKeepsAProductPageAndDoesNothingWhileTheMoveIsOffered) {
    ThreeOwn fixture;
    AppModel& model = *fixture.rig.model;
    model.selectProduct("mine|P1");
    model.page = Page::reviews();
    model.showApp(1);
    EXPECT_EQ(model.page.untracked(), Page::reviews());
    EXPECT_EQ(model.lastProductID.untracked(), "mine|P2");
    model.offersMove = true;
    model.showApp(1);
    EXPECT_EQ(model.lastProductID.untracked(), "mine|P2");
}

TEST(AppModelNavigation, SelectingAProductWhoseAppsAreAllUnreleasedOpensItsLaunchPlan) {
    AppModelRig rig;
    const TrackedApp a = rig.follow(Store::appStore, "draft-a", "Plan", true);
    const TrackedApp b = rig.follow(Store::googlePlay, "draft-b", "Plan", true);
    rig.model->products = {product("Plan", true, {a, b})};
    rig.model->unreleased = {*a.id, *b.id};
    rig.model->selectProduct("mine|Plan");
    EXPECT_EQ(rig.model->page.untracked(), Page::launchPlan());
    rig.model->unreleased = {*a.id};
    rig.model->selectProduct("mine|Plan");
    EXPECT_EQ(rig.model->page.untracked(), Page::today("mine|Plan"));
    rig.model->selectProduct("mine|None");
    EXPECT_EQ(rig.model->page.untracked(), Page::today("mine|None"));
}

TEST(AppModelNavigation, DaySubPagesRememberWhereToGoBack) {
    ThreeOwn fixture;
    AppModel& model = *fixture.rig.model;
    const int64_t app = *fixture.mine[0].ios->id;
    model.selectProduct("mine|P1");
    model.openKeyword(4);
    EXPECT_EQ(model.page.untracked(), Page::keyword(app, 4));
    model.openCountry("fr");
    model.openKeyword(5);
    EXPECT_EQ(model.keywordReturn, Page::today("mine|P1"));
    model.openNameWatch("999");
    model.openKeyword(6);
    EXPECT_EQ(model.keywordReturn, Page::nameWatch(app, "999"));
    model.backToToday();
    EXPECT_EQ(model.page.untracked(), Page::nameWatch(app, "999"));
    model.backToToday();
    EXPECT_EQ(model.page.untracked(), Page::today("mine|P1"));

    // Another store leaves a keyword page for the product's today page.
    model.openKeyword(4);
    model.store = Store::googlePlay;
    EXPECT_EQ(model.page.untracked(), Page::today("mine|P1"));
    EXPECT_FALSE(model.keywordReturn);
}

TEST(AppModelNavigation, ANewAppOnScreenDropsThePageProblemsAndOverridesEarlierLoads) {
    ThreeOwn fixture;
    AppModel& model = *fixture.rig.model;
    model.selectProduct("mine|P1");
    model.problems = {{"today", "T"}, {"apps", "A"}};
    const int64_t run = model.loadRun();
    model.selectProduct("mine|P2");
    EXPECT_GT(model.loadRun(), run);
    EXPECT_EQ(model.problems.untracked(), (std::map<std::string, std::string>{{"apps", "A"}}));
}

TEST(AppModelLoading, WithoutARuntimeNothingChanges) {
    MainQueue queue;
    auto model = std::make_shared<AppModel>(queue, []() -> Runtime { throw std::runtime_error("no"); });
    model->page = Page::settings();
    queue.runUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(model->loadRun(), 0);
}

TEST(AppModelLoading, APageOfNoProductCountsARunAndReadsNothing) {
    AppModelRig rig;
    rig.model->page = Page::niche();
    rig.settle();
    EXPECT_EQ(rig.model->loadRun(), 1);
}

TEST(AppModelLoading, ATodayPageMovesToAStoreOfTheProductAndSettles) {
    AppModelRig rig;
    const TrackedApp play = rig.follow(Store::googlePlay, "com.only.play", "Only", true);
    rig.model->products = {product("Only", true, {play})};
    rig.model->page = Page::today("mine|Only");
    rig.settle();
    EXPECT_EQ(rig.model->store.untracked(), Store::googlePlay);
    const int64_t run = rig.model->loadRun();
    rig.settle();
    EXPECT_EQ(rig.model->loadRun(), run);
}

TEST(AppModelLoading, TheReviewsPageNeverChoosesAStoreTheProductLacks) {
    AppModelRig rig;
    const TrackedApp ipad = rig.follow(Store::iPad, "30303", "Tablet", true);
    rig.model->products = {product("Tablet", true, {ipad})};
    rig.model->page = Page::reviews();
    rig.settle();
    EXPECT_EQ(rig.model->store.untracked(), Store::iPad);
    const int64_t run = rig.model->loadRun();
    rig.settle();
    EXPECT_EQ(rig.model->loadRun(), run);  // one load, then quiet
}

TEST(AppModelLoading, OverlappingLoadsApplyOnlyTheNewest) {
    AppModelRig rig;
    const TrackedApp app = rig.follow(Store::appStore, "40404", "Mine", true);
    rig.model->products = {product("Mine", true, {app})};
    rig.model->lastProductID = "mine|Mine";
    rig.model->page = Page::competitors();
    rig.settle();
    ASSERT_TRUE(rig.model->competitors());

    int changes = 0;
    Observation::track([&] { (void)rig.model->competitorsRead.get(); }, [&] { ++changes; });
    startOnMain(rig.queue, rig.model->load());
    startOnMain(rig.queue, rig.model->load());
    rig.settle();
    EXPECT_EQ(changes, 1);  // competitorsRead notifies on every assignment: only one load applied
}

TEST(AppModelLoading, AFailingReadBecomesThePageProblemAndASuccessRemovesIt) {
    AppModelRig rig;
    const TrackedApp app = rig.follow(Store::appStore, "50505", "Mine", true);
    rig.model->products = {product("Mine", true, {app})};
    rig.model->lastProductID = "mine|Mine";
    rig.db().write([](SQLiteConnection& connection) {
        connection.executeScript("ALTER TABLE history_status RENAME TO history_status_gone");
    });
    rig.model->page = Page::storeHistory();
    rig.settle();
    const std::optional<std::string> problem = rig.model->problem();
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->starts_with("Couldn’t read: ")) << *problem;
    EXPECT_FALSE(rig.model->storeHistory());

    rig.db().write([](SQLiteConnection& connection) {
        connection.executeScript("ALTER TABLE history_status_gone RENAME TO history_status");
    });
    startOnMain(rig.queue, rig.model->load());
    rig.settle();
    EXPECT_FALSE(rig.model->problem());
    ASSERT_TRUE(rig.model->storeHistory());
    EXPECT_EQ(rig.model->storeHistory()->app.id, app.id);

    // Another app on screen: the read is no longer handed out.
    const TrackedApp other = rig.follow(Store::appStore, "60606", "Other", true);
    rig.model->products = {product("Mine", true, {app}), product("Other", true, {other})};
    rig.model->lastProductID = "mine|Other";
    EXPECT_TRUE(rig.model->storeHistoryRead.untracked());
    EXPECT_FALSE(rig.model->storeHistory());
}
