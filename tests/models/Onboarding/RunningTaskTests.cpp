// A main-actor task whose starter cancels it later: before it begins, while it waits, after it ended.
#include <gtest/gtest.h>

#include <chrono>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelModels/Onboarding/RunningTask.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

MainTask<void> waitLong(bool* began, bool* cancelled, bool* ended) {
    *began = true;
    co_await sleepOnMain(3600s);
    *cancelled = Task::isCancelled();
    *ended = true;
}

TEST(RunningTask, CancellingBeforeDuringAndAfter) {
    MainQueue queue;
    bool began = false, cancelled = false, ended = false;

    RunningTask early = RunningTask::start(queue, waitLong(&began, &cancelled, &ended));
    early.cancel();  // before it began: it begins cancelled and its wait ends at once
    EXPECT_TRUE(queue.runUntil([&] { return ended; }, quorvel::testing::waitLimit));
    EXPECT_TRUE(began);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(early.isCancelled());

    began = cancelled = ended = false;
    RunningTask waiting = RunningTask::start(queue, waitLong(&began, &cancelled, &ended));
    EXPECT_FALSE(queue.runUntil([&] { return ended; }, 50ms));
    EXPECT_TRUE(began);
    waiting.cancel();
    EXPECT_TRUE(queue.runUntil([&] { return ended; }, quorvel::testing::waitLimit));
    EXPECT_TRUE(cancelled);
    waiting.cancel();  // an ended task: nothing happens
    EXPECT_TRUE(waiting.isCancelled());
}

}  // namespace
