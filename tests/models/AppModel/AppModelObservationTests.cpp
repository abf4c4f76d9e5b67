// The observation contract of the model's properties: what notifies, what only runs its observer.
#include <gtest/gtest.h>

#include "QuorvelCore/Records/Measurement/MeasuringProblem.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "support/AppModelRig.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// A case runs in four steps: the set-up without tracking, the read that registers the tracking,
// the change, and the comparison of the count.
struct Case {
    const char* name;
    std::function<void(AppModel&)> before;  // untracked set-up
    std::function<void(AppModel&)> reads;   // what a presenter read
    std::function<void(AppModel&)> change;
    // This is 0 or 1, because a tracking reports a single change and is then used up.
    int changes;
};

}  // namespace

// Three kinds of change are told apart. Most properties compare an assigned value with the old one
// and stay silent when they are equal. Some notify even for an equal value: the competitors, the
// archive outcome, the experiments, the local-words sheet and the idea slots. A change in place
// through mutate notifies whatever it did, as with the erased key that wasn't there.
TEST(AppModelObservation, AssignmentsNotifyOnlyOnRealChangesExceptTheAlwaysNotifyingOnes) {
    const TrackedApp app{7, Store::appStore, "1234567", "Alpha", true};
    const std::vector<Case> cases = {
        {"equal products", [&](AppModel& m) { m.products = {product("Alpha", true, {app})}; },
         [](AppModel& m) { (void)m.products.get(); },
         [&](AppModel& m) { m.products = {product("Alpha", true, {app})}; }, 0},
        {"other products",
         {},
         [](AppModel& m) { (void)m.products.get(); },
         [&](AppModel& m) { m.products = {product("Alpha", true, {app})}; },
         1},
        {"absent key removed in place",
         {},
         [](AppModel& m) { (void)m.problems.get(); },
         [](AppModel& m) { m.problems.mutate([](auto& all) { all.erase("today"); }); },
         1},
        {"equal problems",
         [](AppModel& m) {
             m.problems = {{"apps", "x"}};
         },
         [](AppModel& m) { (void)m.problems.get(); },
         [](AppModel& m) {
             // Assigning an equal map as a whole is silent, unlike the in-place erase in the case
             // before, which also leaves the map as it was.
             m.problems = {{"apps", "x"}};
         },
         0},
        {"absent competitors over absent",
         {},
         [](AppModel& m) { (void)m.pageReads().competitorsRead.get(); },
         [](AppModel& m) { m.pageReads().competitorsRead = std::nullopt; },
         1},
        {"absent archive outcome over absent",
         {},
         [](AppModel& m) { (void)m.archiveOutcome.get(); },
         [](AppModel& m) { m.archiveOutcome = std::nullopt; },
         1},
        {"empty experiments over empty",
         {},
         [](AppModel& m) { (void)m.experiments.get(); },
         [](AppModel& m) { m.experiments = {}; },
         1},
        {"no local-words sheet over none",
         {},
         [](AppModel& m) { (void)m.localWords.get(); },
         [](AppModel& m) { m.localWords = nullptr; },
         1},
        {"empty idea slots over empty",
         {},
         [](AppModel& m) { (void)m.ideasSlots().get(); },
         [](AppModel& m) { m.ideasSlots() = {}; },
         1},
        {"equal today read", [](AppModel& m) { m.pageReads().todayRead = TodayModel{}; },
         [](AppModel& m) { (void)m.pageReads().todayRead.get(); },
         [](AppModel& m) { m.pageReads().todayRead = TodayModel{}; }, 0},
        {"absent failure over absent",
         {},
         [](AppModel& m) { (void)m.failure.get(); },
         [](AppModel& m) { m.failure = std::nullopt; },
         0},
        {"present over absent",
         {},
         [](AppModel& m) { (void)m.dailyTime.get(); },
         [](AppModel& m) { m.dailyTime = "07:00"; },
         1},
        {"same store",
         {},
         [](AppModel& m) { (void)m.store.get(); },
         [](AppModel& m) { m.store = Store::appStore; },
         0},
        {"same keyword days",
         {},
         [](AppModel& m) { (void)m.keywordDays.get(); },
         [](AppModel& m) { m.keywordDays = 30; },
         0},
        {"member already in the set, in place", [](AppModel& m) { m.followedNow = {"ios:1"}; },
         [](AppModel& m) { (void)m.followedNow.get(); },
         [](AppModel& m) { m.followedNow.mutate([](auto& keys) { keys.insert("ios:1"); }); }, 1},
    };
    for (const Case& c : cases) {
        // The cases rely on the values of a new model: App Store and 30 days are its defaults,
        // which is why assigning them counts as no change.
        AppModelRig rig;
        if (c.before)
            c.before(*rig.model);
        int changes = 0;
        // The tracking starts after the set-up, so the set-up's own notifications aren't counted.
        Observation::track([&] { c.reads(*rig.model); }, [&] { ++changes; });
        c.change(*rig.model);
        EXPECT_EQ(changes, c.changes) << c.name;
    }
}

TEST(AppModelObservation, EqualAssignmentsStillRunTheirObserverAndReload) {
    AppModelRig rig;
    rig.model->page = Page::settings();
    // The load started by the first assignment has to end before the run is noted, or the count
    // below could include it.
    rig.settle();
    const int64_t run = rig.model->loadRun();
    int changes = 0;
    // One tracking covers both properties, so a notification from either would raise the count.
    Observation::track([&] { (void)rig.model->page.get(), (void)rig.model->keywordDays.get(); },
                       [&] { ++changes; });
    // Equal values tell no observer of a change, but the property's own observer still runs and
    // reloads. Skipping equal assignments altogether would lose the way to read the same page
    // again.
    rig.model->page = Page::settings();
    rig.model->keywordDays = 30;
    rig.settle();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(rig.model->loadRun(), run + 2);  // one load for each assignment
}

TEST(AppModelObservation, TheChangeIsToldBeforeTheValueIsStoredAndTheObserverRunsBeforeTheEnd) {
    AppModelRig rig;
    rig.model->page = Page::keyword(1, 2);
    // The way back is set after the keyword page, so the observer of that assignment has already
    // run and can't clear it.
    rig.model->keywordReturn = Page::today("mine|A");
    std::optional<Page> seenPage;
    std::optional<Page> seenReturn;
    // The callback runs inside the assignment and copies what it finds there. The old page and the
    // old way back together show that it comes before both the store and the observer.
    Observation::track([&] { (void)rig.model->page.get(); },
                       [&] {
                           seenPage = rig.model->page.untracked();
                           seenReturn = rig.model->keywordReturn;
                       });
    rig.model->page = Page::settings();
    EXPECT_EQ(seenPage, Page::keyword(1, 2));      // will-set comes before the store
    EXPECT_EQ(seenReturn, Page::today("mine|A"));  // and before the observer
    EXPECT_FALSE(rig.model->keywordReturn);        // which ran inside the assignment
}

TEST(AppModelObservation, ProgressCountsTheIdeaBeingMeasured) {
    // With none of 5 done the first is being measured, so the count is 1. It stops at the total: 5
    // of 5 stays 5 and doesn't become 6, and 0 of 0 stays 0.
    EXPECT_EQ((AppModel::Progress{0, 5}.current()), 1);
    EXPECT_EQ((AppModel::Progress{5, 5}.current()), 5);
    EXPECT_EQ((AppModel::Progress{0, 0}.current()), 0);
}
