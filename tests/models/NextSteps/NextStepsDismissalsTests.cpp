// The to-do model's kept dismissals: read and written off the main thread, and a dismissal made
// before the kept ones were read laid over them rather than overwriting them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase+Settings.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "support/AppModelRig.h"
#include "support/MainAwait.h"
#include "support/MainThreadStatements.h"
#include "support/Values.h"

namespace quorvel {
namespace NextStepsDismissalsTests {

using testing::AppModelRig;
using testing::MainThreadStatements;
using testvalues::day;

NextStep stepOf(const std::string& id, int64_t appID) {
    NextStep step;
    step.id = id;
    step.app.id = appID;
    return step;
}

// Undoes the standing notice, as the page's undo does, in a task of its own.
void undo(NextStepsModel& model) {
    startOnMain(*MainQueue::current(),
                [](NextStepsModel& steps) -> MainTask<void> { co_await steps.undo(StepWrites{}); }(model));
}

TEST(NextStepsDismissals, TheModelReadsAndWritesItsDismissalsOffTheMainThread) {
    // Installs the watch before the rig opens its database.
    MainThreadStatements::watch();
    MainThreadStatements::stop();
    AppModelRig rig;
    SettingStore::setSetting(rig.db(), NextStepDismissals::storageKey, R"({"kept":"2025-03-08"})");
    rig.settle();
    const NextStepsReport report{day("2025-03-10"), {stepOf("kept", 1), stepOf("new", 1)}};
    // Each action runs as a request would, on the serving queue; `stored` is the setting after it.
    struct Case {
        const char* what;
        std::function<void(NextStepsModel&)> act;
        std::string stored;
    } cases[] = {
        {"made and read", [](NextStepsModel&) {}, R"({"kept":"2025-03-08"})"},
        {"a step put aside", [](NextStepsModel& model) { model.notNow(stepOf("new", 1)); },
         R"({"kept":"2025-03-08","new":"2025-03-10"})"},
        {"its undo", undo, R"({"kept":"2025-03-08"})"},
        {"the hidden steps shown again", [](NextStepsModel& model) { model.showHiddenAgain(1); }, "{}"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        MainThreadStatements::watch();
        rig.queue.post([&] {
            NextStepsModel& model = rig.model->nextSteps();
            startOnMain(rig.queue,
                        [](NextStepsModel& steps, NextStepsReport shown,
                           const std::function<void(NextStepsModel&)>& act) -> MainTask<void> {
                            co_await steps.readKept();
                            if (!steps.report.untracked())
                                steps.report = std::move(shown);
                            act(steps);
                        }(model, report, test.act));
        });
        rig.settle();
        EXPECT_EQ(MainThreadStatements::stop(), std::vector<std::string>{});
        EXPECT_EQ(SettingStore::setting(rig.db(), NextStepDismissals::storageKey), test.stored);
    }
    EXPECT_EQ(rig.model->nextSteps().dismissals.untracked().dismissedOn.size(), 0u);
}

TEST(NextStepsDismissals, WhatTheUserDidBeforeTheReadIsLaidOverTheKeptDismissals) {
    struct Case {
        const char* what;
        std::function<void(NextStepsModel&)> act;
        std::string stored;
    } cases[] = {
        {"a step put aside", [](NextStepsModel& model) { model.notNow(stepOf("new", 1)); },
         R"({"kept":"2025-03-08","new":"2025-03-10","old":"2025-03-01"})"},
        {"a step put aside and its undo",
         [](NextStepsModel& model) {
             model.notNow(stepOf("new", 1));
             undo(model);
         },
         R"({"kept":"2025-03-08","old":"2025-03-01"})"},
        {"a step put aside and every hidden step shown again",
         [](NextStepsModel& model) {
             model.notNow(stepOf("new", 1));
             model.showHiddenAgain();
         },
         R"({"kept":"2025-03-08","old":"2025-03-01"})"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        MainQueue queue;
        NextStepsModel model(std::nullopt,
                             DismissalStore::memory(R"({"kept":"2025-03-08","old":"2025-03-01"})"));
        // The report shows before the read ends.
        model.report = NextStepsReport{day("2025-03-10"), {stepOf("kept", 1), stepOf("new", 1)}};
        queue.post([&] { test.act(model); });
        testing::settleOnMain(queue);
        EXPECT_EQ(model.store().read(),
                  R"({"kept":"2025-03-08","old":"2025-03-01"})");  // nothing written yet
        ASSERT_TRUE(testing::awaitOnMain(queue, model.readKept()));
        testing::settleOnMain(queue);
        EXPECT_EQ(model.store().read(), test.stored);
    }
}

}  // namespace NextStepsDismissalsTests
}  // namespace quorvel
