// The to-do model's kept dismissals: read and written off the main thread, a dismissal made before
// the kept ones were read laid over them rather than overwriting them, and a step put aside answered
// only once its dismissal is stored.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "support/AppModelRig.h"
#include "support/MainAwait.h"
#include "support/MainThreadStatements.h"
#include "support/ModelHandle.h"
#include "support/Values.h"
#include "support/WaitLimit.h"

namespace quorvel {
namespace NextStepsDismissalsTests {

using testing::AppModelRig;
using testing::MainThreadStatements;
using testvalues::day;

// Drives NextStepsModel through a DismissalStore whose reads and writes the tests control, and
// checks the open steps, the answer to the request and the stored JSON against each other.
// HeldStore blocks a write on its own thread until the test lets it go, so the state between the
// press and the store's answer can be looked at. putAside and undo start coroutines on a
// MainQueue, and the tests then run that queue until a condition holds or it settles. One test
// uses the rig's real database to check that no statement runs on the main thread. Actions that
// call undo have to run on the queue, since undo takes the current one.
NextStep stepOf(const std::string& id, int64_t appID) {
    NextStep step;
    step.id = id;
    step.app.id = appID;
    return step;
}

// A store whose every write waits until the test lets it go, then stores its text or fails with a
// busy database. A write that starts wakes the queue the test serves.
class HeldStore {
  public:
    // Keeps a reference, so the queue must outlive this object.
    explicit HeldStore(MainQueue& queue) : queue_(queue) {}

    // Both functions capture this object, so it must outlive the model that is given the store.
    // The tests declare it before the model, which destroys it after.
    DismissalStore store() {
        return {[this] {
                    std::lock_guard lock(mutex_);
                    return stored_;
                },
                [this](const std::string& text) {
                    std::unique_lock lock(mutex_);
                    // Numbers the writes from 1. Write n waits until letGo has been called n
                    // times, so a let-go given early is not lost.
                    const int mine = ++started_;
                    // An empty task is enough: it makes runUntil look at its condition again,
                    // which now sees the new count.
                    queue_.post([] {});
                    // Waiting releases the mutex, so the test can still call started(), stored()
                    // and letGo() while the write is held.
                    moved_.wait(lock, [&] { return letGo_ >= mine; });
                    // The flag is shared by all writes and holds what the latest letGo set, so a
                    // test should let one write end before it lets go of the next with a different
                    // outcome.
                    if (failing_)
                        throw SQLiteError(5, 5, "database is locked");
                    // Reached only by a write that did not fail, so a failed one leaves the
                    // earlier text, or none, in place.
                    stored_ = text;
                }};
    }
    int started() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    std::optional<std::string> stored() {
        std::lock_guard lock(mutex_);
        return stored_;
    }
    // Lets the next write end: failed, or stored.
    void letGo(bool fail) {
        std::lock_guard lock(mutex_);
        failing_ = fail;
        ++letGo_;
        moved_.notify_all();
    }

  private:
    MainQueue& queue_;
    std::mutex mutex_;
    std::condition_variable moved_;
    int started_ = 0;
    int letGo_ = 0;
    bool failing_ = false;
    std::optional<std::string> stored_;
};

using Answer = std::optional<std::optional<std::string>>;

// Puts the step aside as the page's request does, keeping what it ended with.
void putAside(MainQueue& queue, NextStepsModel& model, const std::string& id, Answer& answer) {
    // The lambda captures nothing and takes what it needs as parameters, because parameters live
    // in the coroutine's frame while captures would go with the closure. The step is held by
    // value; the model and the answer are references and must outlive the task.
    startOnMain(queue, [](NextStepsModel& steps, NextStep step, Answer& out) -> MainTask<void> {
        MainTask<std::optional<std::string>> storing = steps.notNowStored(std::move(step));
        // The outer optional is filled only here, once the store has ended. The inner one then
        // holds the failure text, or nothing when the dismissal was stored.
        out = co_await std::move(storing);
    }(model, stepOf(id, 1), answer));
}

std::vector<std::string> idsOf(const std::vector<NextStep>& steps) {
    std::vector<std::string> ids;
    for (const NextStep& step : steps)
        ids.push_back(step.id);
    return ids;
}

// The wording shown for SQLite's code 5, a busy database. The raw "database is locked" text is not
// passed on to the user.
const std::string busy = "Couldn’t save: the database was busy: try again in a moment";

// Stops at two moments: with the write held, where the card is gone but there is no answer, and
// after it ends, where the answer, the stored text and the undo notice are all there.
TEST(NextStepsDismissals, AStepPutAsideIsAnsweredOnlyOnceItsDismissalIsStored) {
    MainQueue queue;
    HeldStore held(queue);
    NextStepsModel model(NextStepsReport{day("2025-03-10"), {stepOf("a", 1), stepOf("b", 1)}},
                         NextStepDismissals{}, held.store());
    Answer answer;
    putAside(queue, model, "a", answer);
    // The write starts on another thread, so the queue has to be served until it is seen to begin.
    // Without this wait the checks below could run before the store was called.
    ASSERT_TRUE(queue.runUntil([&] { return held.started() == 1; }, quorvel::testing::waitLimit));
    // The card goes at once; the answer waits for the store.
    EXPECT_EQ(idsOf(model.open()), std::vector<std::string>{"b"});
    EXPECT_FALSE(answer);
    EXPECT_EQ(held.stored(), std::nullopt);

    held.letGo(false);
    ASSERT_TRUE(queue.runUntil([&] { return answer.has_value(); }, quorvel::testing::waitLimit));
    // The answer is there and its inner value is empty, which means success.
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_EQ(held.stored(), R"({"a":"2025-03-10"})");
    EXPECT_EQ(model.undoable.untracked()->id, "a");
}

// The first write fails, so the model takes the dismissal out again and writes once more, to bring
// the store in line with what is shown. The answer comes after the first failure and does not wait
// for the second write.
TEST(NextStepsDismissals, AStepWhoseDismissalWasNotStoredIsNotPutAside) {
    // Whether the write that takes the dismissal back out fails too.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "the second write fails too" : "the second write is stored");
        MainQueue queue;
        HeldStore held(queue);
        NextStepsModel model(NextStepsReport{day("2025-03-10"), {stepOf("a", 1), stepOf("b", 1)}},
                             NextStepDismissals{}, held.store());
        Answer answer;
        putAside(queue, model, "a", answer);
        ASSERT_TRUE(queue.runUntil([&] { return held.started() == 1; }, quorvel::testing::waitLimit));
        held.letGo(true);
        ASSERT_TRUE(queue.runUntil([&] { return answer.has_value(); }, quorvel::testing::waitLimit));
        EXPECT_EQ(*answer, busy);
        // Back as the store has it: the card, no notice to undo, the failure shown.
        EXPECT_EQ(idsOf(model.open()), (std::vector<std::string>{"a", "b"}));
        EXPECT_FALSE(model.departures.untracked().contains("a"));
        EXPECT_EQ(model.undoable.untracked(), std::nullopt);
        EXPECT_EQ(model.problem.untracked(), busy);

        // The second write is held like the first, so its outcome can be chosen apart from it.
        ASSERT_TRUE(queue.runUntil([&] { return held.started() == 2; }, quorvel::testing::waitLimit));
        held.letGo(again);
        testing::settleOnMain(queue);
        // If both writes fail, the store was never given any text and stays empty. If the second
        // ends well it holds "{}", the dismissals without the step.
        EXPECT_EQ(held.stored(), again ? std::nullopt : std::optional<std::string>("{}"));
        // A failed second write is not tried a third time.
        EXPECT_EQ(held.started(), 2);
    }
}

// The model starts with no dismissals known. Putting "a" aside must first read the kept ones, or
// the write would replace {"kept"} with {"a"} alone. If the read fails nothing is written, and all
// three steps stay open.
TEST(NextStepsDismissals, AStepPutAsideBeforeTheKeptDismissalsAreReadReadsThemFirst) {
    struct Case {
        const char* what;
        bool readable;
        Answer answered;
        std::vector<std::string> open;
        std::optional<std::string> stored;
    } cases[] = {
        {"read", true, std::optional<std::string>(), {"b"}, R"({"a":"2025-03-10","kept":"2025-03-08"})"},
        {"unreadable",
         false,
         std::optional<std::string>("Couldn’t read: the database was busy: try again in a moment"),
         {"a", "b", "kept"},
         std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        MainQueue queue;
        std::optional<std::string> stored;
        NextStepsModel model(std::nullopt, DismissalStore{[&]() -> std::optional<std::string> {
                                                              if (!test.readable)
                                                                  throw SQLiteError(5, 5,
                                                                                    "database is locked");
                                                              return R"({"kept":"2025-03-08"})";
                                                          },
                                                          [&](const std::string& text) { stored = text; }});
        model.report =
            NextStepsReport{day("2025-03-10"), {stepOf("a", 1), stepOf("b", 1), stepOf("kept", 1)}};
        Answer answer;
        putAside(queue, model, "a", answer);
        // One settle covers the read, the write and the answer, as this store does not hold its
        // calls.
        testing::settleOnMain(queue);
        EXPECT_EQ(answer, test.answered);
        EXPECT_EQ(idsOf(model.open()), test.open);
        EXPECT_EQ(stored, test.stored);
    }
}

// Undoes the standing notice, as the page's undo does, in a task of its own.
void undo(NextStepsModel& model) {
    // Takes the queue being served, so it has to be called from a task on that queue. The empty
    // StepWrites will do because the notices undone here are hidings, which need no tracking
    // write.
    startOnMain(*MainQueue::current(),
                [](NextStepsModel& steps) -> MainTask<void> { co_await steps.undo(StepWrites{}); }(model));
}

// The rows share one model and one database and run in order: the undo in the third row takes back
// the step put aside in the second, and the last row clears what is left. A row moved or removed
// changes the text the later ones expect.
TEST(NextStepsDismissals, TheModelReadsAndWritesItsDismissalsOffTheMainThread) {
    // Installs the watch before the rig opens its database.
    MainThreadStatements::watch();
    MainThreadStatements::stop();
    AppModelRig rig;
    // Stored before the first call to nextSteps(), so the model finds a kept dismissal to read.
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
            NextStepsModel& model = rig.handle().nextSteps();
            startOnMain(rig.queue,
                        [](NextStepsModel& steps, NextStepsReport shown,
                           const std::function<void(NextStepsModel&)>& act) -> MainTask<void> {
                            // The kept dismissals are read before the action runs, so the action
                            // works on the full set and not on an unread one.
                            co_await steps.readKept();
                            // The model lives on between rows, so the report is set in the first
                            // row and left alone afterwards. The action is passed by reference and
                            // stays valid because the rows outlive the settle below.
                            if (!steps.report.untracked())
                                steps.report = std::move(shown);
                            act(steps);
                        }(model, report, test.act));
        });
        rig.settle();
        // Stops the watch before the setting is read on the next line, so the test's own statement
        // is not recorded.
        EXPECT_EQ(MainThreadStatements::stop(), std::vector<std::string>{});
        EXPECT_EQ(SettingStore::setting(rig.db(), NextStepDismissals::storageKey), test.stored);
    }
    EXPECT_EQ(rig.handle().nextSteps().dismissals.untracked().dismissedOn.size(), 0u);
}

// Nothing has been read when the action runs, so the model can know only its own change. The read
// must then merge: "new" is added to "kept" and "old", or has vanished again after an undo.
// Showing hidden steps again clears what was hidden at that moment, which is "new" alone, so the
// stored "kept" and "old" survive.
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
        // Posted and not called directly, because undo asks for the current queue.
        queue.post([&] { test.act(model); });
        testing::settleOnMain(queue);
        EXPECT_EQ(model.store().read(),
                  R"({"kept":"2025-03-08","old":"2025-03-01"})");  // nothing written yet
        // Ending the read lays the user's change over the kept text and starts the write; the
        // settle after it lets that write finish.
        ASSERT_TRUE(testing::awaitOnMain(queue, model.readKept()));
        testing::settleOnMain(queue);
        EXPECT_EQ(model.store().read(), test.stored);
    }
}

}  // namespace NextStepsDismissalsTests
}  // namespace quorvel
