/*
 * Drives MainQueue and the coroutines that run on it. startOnMain() only queues a task; it runs
 * while the test's own thread serves the queue in runUntil() or runUntilIdle(), and after a
 * co_await of offMain() or sleepOnMain() it resumes on that same thread. Plain variables can
 * therefore be shared between a test and its tasks, while a flag or number written directly by
 * off-main work is atomic. The coroutine lambdas take what they use as parameters, which live in
 * the coroutine's frame; captures would be read through a closure that may be gone by then.
 */
#include "QuorvelCore/Base/MainTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "support/WaitLimit.h"

namespace MainTaskTests {

using namespace quorvel;
using namespace std::chrono_literals;

// Reads as 0 wherever no withValue() is in force.
const TaskLocal<int> tag(0);

MainTask<int> twice(int value) {
    int doubled = co_await offMain([value] { return value * 2; });
    co_return doubled;
}

// The exception is thrown on another thread and comes out of the co_await here, so the co_return
// is not reached.
MainTask<int> failing() {
    co_await offMain([] { throw std::runtime_error("broken"); });
    co_return 1;
}

// The name is taken by value because the task outlives the call that made it: a reference to the
// temporary string built from "a" would dangle by the time the task starts. The log is a
// reference, so the caller must keep it alive for as long as the task may run.
MainTask<void> record(std::vector<std::string>& log, std::string name, MainQueue::Duration pause) {
    log.push_back(name + " starts");
    co_await sleepOnMain(pause);
    log.push_back(name + " resumes");
}

TEST(MainQueue, RunsJobsInOrderPostedFromAnyThread) {
    MainQueue queue;
    std::vector<int> order;
    queue.post([&] { order.push_back(1); });
    // Joined before the next post; otherwise 2 and 3 could enter the queue in either order.
    std::thread([&] { queue.post([&] { order.push_back(2); }); }).join();
    queue.post([&] { order.push_back(3); });
    ASSERT_TRUE(queue.runUntil([&] { return order.size() == 3; }, quorvel::testing::waitLimit));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(MainQueue, TimersFireInDueOrderAfterTheirDelay) {
    MainQueue queue;
    std::vector<int> order;
    const auto started = MainQueue::now();
    // Posted in the reverse of their due order, so running them in order of posting would fail.
    queue.postAfter(40ms, [&] { order.push_back(2); });
    queue.postAfter(10ms, [&] { order.push_back(1); });
    queue.post([&] { order.push_back(0); });
    ASSERT_TRUE(queue.runUntil([&] { return order.size() == 3; }, quorvel::testing::waitLimit));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    // A lower bound only: how late a timer fires depends on how busy the computer is.
    EXPECT_GE(MainQueue::now() - started, 40ms);
}

TEST(MainQueue, RunsUntilIdleThroughOffMainWorkButNotUntilLaterTimers) {
    MainQueue queue;
    std::vector<std::string> log;
    bool late = false;
    // A timer that isn't due must neither hold up runUntilIdle() nor be run early by it.
    queue.postAfter(1h, [&] { late = true; });
    auto body = [](std::vector<std::string>& log) -> MainTask<void> {
        log.push_back("starts");
        const int doubled = co_await twice(21);
        log.push_back(std::to_string(doubled));
        // Posted as the task's last act, so the queue must look for new jobs after the off-main
        // work has come back before it calls itself idle.
        MainQueue::current()->post([&log] { log.push_back("posted"); });
    };
    startOnMain(queue, body(log));
    ASSERT_TRUE(queue.runUntilIdle(quorvel::testing::waitLimit));
    EXPECT_EQ(log, (std::vector<std::string>{"starts", "42", "posted"}));
    EXPECT_FALSE(late);
}

TEST(MainTask, StartsOnlyWhenTheQueueIsFreeAndResumesOnTheServingThread) {
    MainQueue queue;
    bool started = false;
    // A default thread id stands for no thread, so the wait below ends once the task has written
    // its last one.
    std::thread::id before, after, worker;
    auto body = [](bool& started, std::thread::id& before, std::thread::id& after,
                   std::thread::id& worker) -> MainTask<void> {
        started = true;
        before = std::this_thread::get_id();
        worker = co_await offMain([] { return std::this_thread::get_id(); });
        after = std::this_thread::get_id();
    };
    startOnMain(queue, body(started, before, after, worker));
    // Nothing has served the queue yet, so not even the first line of the body may have run.
    EXPECT_FALSE(started);
    ASSERT_TRUE(queue.runUntil([&] { return after != std::thread::id(); }, quorvel::testing::waitLimit));
    EXPECT_EQ(before, std::this_thread::get_id());
    EXPECT_EQ(after, std::this_thread::get_id());
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST(MainTask, AwaitedTasksGiveTheirResultsAndErrors) {
    MainQueue queue;
    std::optional<int> value;
    std::string error;
    auto body = [](std::optional<int>& value, std::string& error) -> MainTask<void> {
        value = co_await twice(21);
        try {
            co_await failing();
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    };
    startOnMain(queue, body(value, error));
    // The error is the last thing the task writes, so value is already set when this wait ends.
    ASSERT_TRUE(queue.runUntil([&] { return !error.empty(); }, quorvel::testing::waitLimit));
    EXPECT_EQ(value, 42);
    EXPECT_EQ(error, "broken");
}

TEST(MainTask, WorkSentOffTheMainThreadKeepsTheTaskLocals) {
    MainQueue queue;
    // -1 means not yet written, which neither the default 0 nor the 7 can be mistaken for.
    std::atomic<int> seen{-1};
    std::atomic<int> afterwards{-1};
    auto body = [](std::atomic<int>& seen, std::atomic<int>& afterwards) -> MainTask<void> {
        co_await offMain([&seen] { seen = tag.get(); });
        afterwards = tag.get();
    };
    // withValue() has returned before the queue is served, so the task must have taken the 7 along
    // when it was started. Reading the tag at the time it runs would give 0.
    tag.withValue(7, [&] { startOnMain(queue, body(seen, afterwards)); });
    ASSERT_TRUE(queue.runUntil([&] { return afterwards >= 0; }, quorvel::testing::waitLimit));
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(afterwards, 7);
    EXPECT_EQ(tag.get(), 0);
}

TEST(MainTask, TasksInterleaveOnlyAtTheirSuspensionPoints) {
    MainQueue queue;
    std::vector<std::string> log;
    startOnMain(queue, record(log, "a", 30ms));
    startOnMain(queue, record(log, "b", 5ms));
    queue.post([&] { log.push_back("job"); });
    ASSERT_TRUE(queue.runUntil([&] { return log.size() == 5; }, quorvel::testing::waitLimit));
    // Both tasks reach their sleep before the job gets its turn; then the 5 ms pause ends before
    // the 30 ms one, though it began later.
    EXPECT_EQ(log, (std::vector<std::string>{"a starts", "b starts", "job", "b resumes", "a resumes"}));
}

// Cancelling cuts the sleep short but doesn't end the task: it goes on after the co_await and sets
// woke.
TEST(MainTask, ACancelledTaskWakesFromItsSleep) {
    MainQueue queue;
    bool woke = false;
    auto body = [](bool& woke) -> MainTask<void> {
        Task::cancelCurrent();
        co_await sleepOnMain(60s);
        woke = true;
    };
    startOnMain(queue, body(woke));
    EXPECT_TRUE(queue.runUntil([&] { return woke; }, quorvel::testing::waitLimit));
}

TEST(MainTask, TasksStillWaitingWhenTheQueueGoesAreEndedWithIt) {
    auto held = std::make_shared<int>(1);
    {
        MainQueue queue;
        auto waiting = [](std::shared_ptr<int> held) -> MainTask<void> {
            co_await sleepOnMain(60s);
            *held = 2;
        };
        startOnMain(queue, waiting(held));
        startOnMain(queue, waiting(held));
        queue.runUntil([] { return false; }, 20ms);
        // One owner is this test and two are the parameter copies in the waiting tasks' frames.
        EXPECT_EQ(held.use_count(), 3);
    }
    // Back to one owner, so both frames were destroyed with the queue. The value is still 1, so
    // neither task was resumed on the way out.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(*held, 1);
}

TEST(MainTask, AQueueGoesOnlyOnceTheWorkItsTasksSentOffTheMainThreadHasEnded) {
    // The work writes its result into the task's frame and then posts to the queue: neither may be
    // gone while it runs.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto resumed = std::make_shared<std::atomic<bool>>(false);
    {
        MainQueue queue;
        auto body = [](std::shared_ptr<std::atomic<bool>> ended,
                       std::shared_ptr<std::atomic<bool>> resumed) -> MainTask<void> {
            auto slow = offMain([ended] {
                // Far longer than the 20 ms for which the queue is served, so the queue is
                // destroyed while this work is still under way.
                std::this_thread::sleep_for(200ms);
                *ended = true;
                return 1;
            });
            (void)co_await slow;
            *resumed = true;
        };
        startOnMain(queue, body(ended, resumed));
        queue.runUntil([] { return false; }, 20ms);
    }
    // Read straight after the queue's scope, with no wait of its own: it holds because the queue's
    // destructor waited for the work.
    EXPECT_TRUE(*ended);
    EXPECT_FALSE(*resumed);  // the task went with its queue
}

// The count needs no atomic, because it goes up after the co_await, back on the serving thread.
// Both references must outlive the task.
MainTask<void> squared(int64_t index, std::vector<int64_t>& answers, int& done) {
    answers[static_cast<size_t>(index)] = co_await offMain([index] { return index * index; });
    ++done;
}

// A burst of reads sent off the main queue: each answer comes back to its own task, on the pool's
// few threads (WorkPoolTests hold the bound itself).
TEST(MainTask, ABurstOfWorkRunsOnThePoolWithItsAnswers) {
    constexpr int count = 3000;
    MainQueue queue;
    // No square is negative, so an answer that never arrived would still show as -1.
    std::vector<int64_t> answers(count, -1);
    int done = 0;
    for (int64_t i = 0; i < count; ++i)
        startOnMain(queue, squared(i, answers, done));
    ASSERT_TRUE(queue.runUntil([&] { return done == count; }, 60s));
    for (int64_t i = 0; i < count; ++i)
        ASSERT_EQ(answers[static_cast<size_t>(i)], i * i) << i;
    // With 8 hardware threads the limit is 8, with one it is 2. hardware_concurrency() may return
    // 0 when the number isn't known, and the limit is then 2 as well.
    EXPECT_LE(OffMainPool::threadCount(), std::max<size_t>(2, std::thread::hardware_concurrency()));
}

}  // namespace MainTaskTests
