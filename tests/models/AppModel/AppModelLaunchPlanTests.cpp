// Loading the launch-plan page: its plan applied while the load is current, its failure recorded
// under "launchPlan" only by a current load.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/PlanAppForm/PlanAppForm.h"
#include "support/AppModelRig.h"
#include "support/PlanRows.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// Two of the user's own products, each holding one draft app, with "Soon" as the product on
// screen. The second one lets a test change the shown product while a load is under way.
struct PlanRig : AppModelRig {
    TrackedApp soon = follow(Store::appStore, "draft-1", "Soon", true);
    TrackedApp later = follow(Store::appStore, "draft-2", "Later", true);

    PlanRig() {
        // The products are set by hand, as no refresh runs here. The ids joined by "|" say whose
        // product it is and its name, so "mine|Soon" selects the first.
        model->products = {product("Soon", true, {soon}), product("Later", true, {later})};
        model->lastProductID = "mine|Soon";
    }

    bool hasProblem() const { return model->problems.untracked().contains("launchPlan"); }
};

}  // namespace

TEST(AppModelLaunchPlan, TheShownProductsPlanIsAppliedAndItsProblemRemoved) {
    PlanRig rig;
    // The brief is stored before the page is set, because setting the page is what starts the load
    // that settle() waits for.
    writeBrief(rig.db(), *rig.soon.id, "Recipes for one");
    // A failure is planted first, so the last check shows that a successful load removes the entry
    // and not merely that none was added.
    rig.model->problems.mutate([](auto& all) { all["launchPlan"] = "an earlier failure"; });
    rig.model->page = Page::launchPlan();
    rig.settle();
    const std::optional<LaunchPlanModel> plan = rig.model->pageReads().launchPlan.untracked();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->app.id, rig.soon.id);
    ASSERT_TRUE(plan->brief);
    EXPECT_EQ(plan->brief->text, "Recipes for one");
    EXPECT_FALSE(rig.hasProblem());
}

TEST(AppModelLaunchPlan, AFailedReadOfTheCurrentLoadBecomesTheProblemAndKeepsThePlan) {
    PlanRig rig;
    rig.model->page = Page::launchPlan();
    rig.settle();
    ASSERT_TRUE(rig.model->pageReads().launchPlan.untracked());

    // Without its table the brief cannot be read, so the next load fails. The page does not
    // change, which is why load() is started by hand.
    rig.db().write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE app_brief"); });
    startOnMain(rig.queue, rig.model->load());
    rig.settle();
    ASSERT_TRUE(rig.hasProblem());
    EXPECT_TRUE(rig.model->problems.untracked().at("launchPlan").starts_with("Couldn’t read: "));
    EXPECT_EQ(rig.model->problem(), rig.model->problems.untracked().at("launchPlan"));
    ASSERT_TRUE(rig.model->pageReads().launchPlan.untracked());  // the earlier plan stays
    EXPECT_EQ(rig.model->pageReads().launchPlan.untracked()->app.id, rig.soon.id);
}

TEST(AppModelLaunchPlan, ALoadOvertakenByANewerOneLeavesNoFailureBehind) {
    PlanRig rig;
    rig.model->page = Page::launchPlan();
    rig.settle();
    rig.db().write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE app_brief"); });

    // The failing load is reading when another app comes on screen, which overtakes it.
    const int64_t before = rig.model->loadRun();
    // The load count moves on by one when this load begins. Waiting for exactly before + 1 stops
    // the queue at that point, with the load still the current one.
    startOnMain(rig.queue, rig.model->load());
    ASSERT_TRUE(
        rig.queue.runUntil([&] { return rig.model->loadRun() == before + 1; }, quorvel::testing::waitLimit));
    rig.model->lastProductID = "mine|Later";
    // Changing the product moves the count on at once, before the queue runs again, so the older
    // load finds itself out of date when its read fails.
    EXPECT_GT(rig.model->loadRun(), before + 1);
    rig.settle();
    EXPECT_FALSE(rig.hasProblem());
    EXPECT_EQ(rig.model->pageReads().launchPlan.untracked()->app.id, rig.soon.id);  // nor its data
}

// Contrasts two kinds of observed value: assigning a plan equal to the one held tells nobody,
// while assigning the same sheet pointer still notifies, so asking for the same sheet again is
// noticed.
TEST(AppModelLaunchPlan, AnEqualPlanIsSilentButTheSamePlanSheetAgainNotifies) {
    AppModelRig rig;
    auto sheet = std::make_shared<PlanAppForm>(PlanPrefill{"Soon", {}, Store::appStore, std::nullopt}, "US");
    rig.model->pageReads().launchPlan = LaunchPlanModel{};
    rig.model->planSheet = sheet;
    int planChanges = 0, sheetChanges = 0;
    // The first function is run to record what it reads, the second is called when that value
    // changes. Both values are set beforehand, so the counters start from a known state.
    Observation::track([&] { (void)rig.model->pageReads().launchPlan.get(); }, [&] { ++planChanges; });
    Observation::track([&] { (void)rig.model->planSheet.get(); }, [&] { ++sheetChanges; });
    rig.model->pageReads().launchPlan = LaunchPlanModel{};
    rig.model->planSheet = sheet;
    EXPECT_EQ(planChanges, 0);
    EXPECT_EQ(sheetChanges, 1);
    rig.model->pageReads().launchPlan = std::nullopt;  // the pending watch ends here, while its counter lives
    EXPECT_EQ(planChanges, 1);
}
