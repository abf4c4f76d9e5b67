// Page loading: what each page reads, and which load may apply its results.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/SQLite.h"
#include "support/AppModelRig.h"

using namespace quorvel;
using namespace quorvel::testing;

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
    ASSERT_TRUE(rig.model->categoryCharts());  // the data applied are the Google Play app's
    EXPECT_EQ(rig.model->categoryCharts()->appID, play.id);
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

TEST(AppModelLoading, ACategoryChartsCardThatCannotBeReadIsLeftOutWithoutAProblem) {
    AppModelRig rig;
    const TrackedApp app = rig.follow(Store::appStore, "70707", "Mine", true);
    rig.model->products = {product("Mine", true, {app})};
    rig.model->page = Page::today("mine|Mine");
    rig.settle();
    ASSERT_TRUE(rig.model->categoryCharts());

    rig.db().write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE chart_rank"); });
    rig.model->problems.mutate([](auto& all) { all["today"] = "an earlier failure"; });
    startOnMain(rig.queue, rig.model->load());
    rig.settle();
    EXPECT_FALSE(rig.model->chartsRead.untracked());
    EXPECT_FALSE(rig.model->problems.untracked().contains("today"));
}

TEST(AppModelLoading, TheReviewsPageTurnsToGooglePlayForAProductWithoutAnAppStoreApp) {
    AppModelRig rig;
    const TrackedApp mac = rig.follow(Store::mac, "90909", "Desk", true);
    const TrackedApp play = rig.follow(Store::googlePlay, "com.desk", "Desk", true);
    rig.model->products = {product("Desk", true, {mac, play})};
    rig.model->store = Store::iPad;
    rig.model->page = Page::reviews();
    rig.settle();
    EXPECT_EQ(rig.model->store.untracked(), Store::googlePlay);
}
