// The to-do model's refresh: today's report computed off the main thread, recomputed only when the
// data or the day changed, a failure kept in the model's problem; the application model's refresh
// and the to-do page's load both run it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ReadTally.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelModels/Chrome/SidebarPresenter.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "support/AppModelRig.h"
#include "support/ModelHandle.h"
#include "support/WaitLimit.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using testing::AppModelRig;

// The own app's tracked keyword "colage", which the store corrected to "collage" today: one step.
struct RefreshRig : AppModelRig {
    RefreshRig() {
        const TrackedApp app = follow(Store::appStore, "4242", "Panda", true);
        today = Day::of(now(), handle().runtime()->calendar);
        const int64_t concept_ = *db().addConcept("colage").id;
        const Phrase phrase = db().addPhrase(concept_, Market::appStore("us", "en"), "colage");
        db().track(*app.id, *phrase.id, today.adding(-3));
        appID = *app.id;
        phraseID = *phrase.id;
        observe(today);
    }
    int64_t appID = 0;
    int64_t phraseID = 0;
    Day today;
    NextStepsModel& steps() { return handle().nextSteps(); }

    void observe(Day day) {
        RankObservation observation;
        observation.day = day;
        observation.appID = appID;
        observation.phraseID = phraseID;
        observation.sample = RankObservation::final;
        observation.status = ObservationStatus::corrected("collage");
        observation.measuredAt = now();
        observation.source = "appstore-native";
        ObservationStore::record(db(), observation);
    }
    void refresh() {
        bool done = false;
        auto run = [](NextStepsModel& model, bool& out) -> MainTask<void> {
            co_await model.refresh();
            out = true;
        };
        startOnMain(queue, run(steps(), done));
        ASSERT_TRUE(queue.runUntil([&] { return done; }, quorvel::testing::waitLimit));
    }
};

TEST(NextStepsModelRefresh, WithoutARuntimeNothingIsRead) {
    MainQueue queue;
    NextStepsModel model(std::nullopt, DismissalStore::memory());
    bool done = false;
    auto run = [](NextStepsModel& m, bool& out) -> MainTask<void> {
        co_await m.refresh();
        out = true;
    };
    startOnMain(queue, run(model, done));
    ASSERT_TRUE(queue.runUntil([&] { return done; }, quorvel::testing::waitLimit));
    EXPECT_FALSE(model.report.untracked());
    EXPECT_FALSE(model.readFrom());
}

TEST(NextStepsModelRefresh, ComputesTheReportOnceUntilTheDataChanges) {
    RefreshRig rig;
    rig.refresh();
    const std::optional<NextStepsReport>& report = rig.steps().report.untracked();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->day, rig.today);
    ASSERT_EQ(report->steps.size(), 1u);
    EXPECT_EQ(report->steps[0].kind, NextStep::Kind::storeCorrects);
    EXPECT_EQ(rig.steps().count(), 1);
    // The first report's key is not read: nothing came after it.
    EXPECT_FALSE(rig.steps().readFrom());

    // No commit since, the same day: the installed report is kept as it is, still without its key.
    rig.steps().report = NextStepsReport{rig.today, {}};
    rig.refresh();
    EXPECT_TRUE(rig.steps().report.untracked()->steps.empty());
    EXPECT_FALSE(rig.steps().readFrom());

    // A new reading is a commit: computed again, and this time its key read after it.
    rig.observe(rig.today.adding(-1));
    rig.refresh();
    EXPECT_EQ(rig.steps().report.untracked()->steps.size(), 1u);
    ASSERT_TRUE(rig.steps().readFrom());
    EXPECT_TRUE(rig.steps().readFrom()->ends_with("|" + rig.today.string()));

    // Unchanged data mark and day: kept as it is.
    rig.steps().report = NextStepsReport{rig.today, {}};
    rig.refresh();
    EXPECT_TRUE(rig.steps().report.untracked()->steps.empty());

    // A commit that moves none of the mark's figures keeps it too, once the key is known.
    SettingStore::setSetting(rig.db(), "keldra.test.unmarked", "1");
    rig.refresh();
    EXPECT_TRUE(rig.steps().report.untracked()->steps.empty());

    // A new reading moves the data mark: computed again.
    rig.observe(rig.today.adding(-2));
    rig.refresh();
    EXPECT_EQ(rig.steps().report.untracked()->steps.size(), 1u);
}

// Before its key is known, the first report gives way to any commit, even one that moves none of the
// mark's figures: there is no earlier mark to tell them apart.
TEST(NextStepsModelRefresh, TheFirstReportIsComputedAgainAfterAnyCommit) {
    RefreshRig rig;
    rig.refresh();
    ASSERT_FALSE(rig.steps().readFrom());
    rig.steps().report = NextStepsReport{rig.today, {}};
    SettingStore::setSetting(rig.db(), "keldra.test.unmarked", "1");
    rig.refresh();
    EXPECT_EQ(rig.steps().report.untracked()->steps.size(), 1u);
    EXPECT_TRUE(rig.steps().readFrom());
}

// The start asks for the report beside its page read and again after it: the second ask, made while
// the first is under way, reads nothing and leaves the report to the first.
TEST(NextStepsModelRefresh, ARefreshAskedWhileOneIsUnderWayReadsNothingBesideIt) {
    RefreshRig rig;
    rig.refresh();
    rig.observe(rig.today.adding(-1));  // the data mark moves: the next refresh computes
    const uint64_t before = ReadTally::begun();
    rig.refresh();
    const uint64_t alone = ReadTally::begun() - before;

    rig.observe(rig.today.adding(-2));
    bool first = false;
    bool second = false;
    auto run = [](NextStepsModel& model, bool& out) -> MainTask<void> {
        co_await model.refresh();
        out = true;
    };
    const uint64_t start = ReadTally::begun();
    startOnMain(rig.queue, run(rig.steps(), first));
    startOnMain(rig.queue, run(rig.steps(), second));
    ASSERT_TRUE(rig.queue.runUntil([&] { return first && second; }, quorvel::testing::waitLimit));
    EXPECT_EQ(ReadTally::begun() - start, alone);
    EXPECT_EQ(rig.steps().report.untracked()->steps.size(), 1u);
}

TEST(NextStepsModelRefresh, AFailureIsKeptInTheProblemAndTheReportStays) {
    RefreshRig rig;
    rig.refresh();
    ASSERT_TRUE(rig.steps().report.untracked());
    const NextStepsReport before = *rig.steps().report.untracked();
    rig.db().write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE snapshot"); });
    rig.observe(rig.today.adding(-2));  // the data mark moves
    rig.refresh();
    ASSERT_TRUE(rig.steps().problem.untracked());
    EXPECT_TRUE(rig.steps().problem.untracked()->starts_with("Couldn’t read: "))
        << *rig.steps().problem.untracked();
    EXPECT_EQ(rig.steps().report.untracked(), before);
}

TEST(NextStepsModelRefresh, TheApplicationModelsRefreshAndTheToDoPageRunIt) {
    RefreshRig rig;
    startOnMain(rig.queue, rig.handle().refresh());
    ASSERT_TRUE(rig.queue.runUntil([&] { return rig.steps().report.untracked().has_value(); },
                                   quorvel::testing::waitLimit));
    EXPECT_EQ(rig.steps().report.untracked()->steps.size(), 1u);
    // The sidebar's to-do badge counts the shown app's cards.
    const JSON sidebar = JSON(SidebarPresenter::present(*rig.model, {}));
    bool badged = false;
    for (const JSON& row : sidebar["improveRows"])
        if (row["item"] == "toDo") {
            EXPECT_EQ(row["badge"], 1);
            badged = true;
        }
    EXPECT_TRUE(badged);

    RefreshRig page;
    page.handle().page = Page::nextSteps();
    ASSERT_TRUE(page.queue.runUntil([&] { return page.steps().report.untracked().has_value(); },
                                    quorvel::testing::waitLimit));
    EXPECT_EQ(page.steps().report.untracked()->steps.size(), 1u);
}

}  // namespace
}  // namespace quorvel
