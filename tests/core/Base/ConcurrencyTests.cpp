/*
 * Checks how cancellation, bound values and errors travel between a task, its groups, detached
 * work and plain threads. Children write what they saw into atomics on the test's stack, captured
 * by reference, so a group has to be waited for before those go out of scope. Latches hold a
 * cancellation back until the children have reached the point it is meant to hit. The tests share
 * one task-local value whose default shows that no binding arrived.
 */
#include "QuorvelCore/Base/Concurrency.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <stdexcept>

namespace ConcurrencyTests {

using namespace quorvel;
using namespace std::chrono_literals;

const TaskLocal<int> answer(0);

// Waits until the running task is cancelled, or fails the test after a generous bound.
bool waitForCancellation() {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // Nothing notifies this condition and its predicate stays false, so the wait ends by a stop
    // request or after ten seconds, and returns false both times. Asking isCancelled() afterwards
    // tells the two apart.
    return wake.wait_for(lock, Task::stopToken(), 10s, [] { return false; }) || Task::isCancelled();
}

TEST(Concurrency, CancellingAGroupReachesGrandchildren) {
    std::atomic<int> cancelled{0};
    // Without this latch the cancellation could come before the inner group exists, and the test
    // would not show a stop reaching grandchildren already running.
    std::latch started(3);
    TaskGroup outer;
    outer.spawn([&] {
        TaskGroup inner;
        for (int i = 0; i < 3; ++i) {
            inner.spawn([&] {
                started.count_down();
                if (waitForCancellation())
                    cancelled++;
            });
        }
        inner.wait();
    });
    started.wait();
    outer.cancelAll();
    outer.wait();
    EXPECT_EQ(cancelled.load(), 3);
}

TEST(Concurrency, CancellingTheParentTaskReachesItsGroup) {
    std::atomic<bool> childSawIt{false};
    TaskGroup top;
    top.spawn([&] {
        TaskGroup group;
        group.spawn([&] { childSawIt = waitForCancellation(); });
        // The child may not have started yet; that is fine, since a wait begun after the stop
        // request returns at once and isCancelled() still answers true.
        Task::cancelCurrent();
        group.wait();
    });
    top.wait();
    EXPECT_TRUE(childSawIt);
}

TEST(Concurrency, TaskLocalIsSeenByChildrenOnly) {
    // -1 is neither the default nor the bound value, so a reader that did not run cannot pass for
    // one that saw 0 or 42.
    std::atomic<int> inChild{-1};
    std::atomic<int> inGrandchild{-1};
    std::atomic<int> inUnrelated{-1};
    answer.withValue(42, [&] {
        TaskGroup group;
        group.spawn([&] {
            inChild = answer.get();
            TaskGroup nested;
            nested.spawn([&] { inGrandchild = answer.get(); });
            nested.wait();
        });
        group.wait();
        std::thread([&] { inUnrelated = answer.get(); }).join();
        // No group waits for detached work, so the loop below keeps this flag and the stack alive
        // until the task sets it as its last step.
        std::atomic<bool> done{false};
        Task::detached([&] {
            EXPECT_EQ(answer.get(), 0);
            done = true;
        });
        while (!done)
            std::this_thread::sleep_for(1ms);
    });
    EXPECT_EQ(inChild.load(), 42);
    EXPECT_EQ(inGrandchild.load(), 42);
    EXPECT_EQ(inUnrelated.load(), 0);
    EXPECT_EQ(answer.get(), 0);
}

TEST(Concurrency, BindingIsUndoneAfterAThrow) {
    EXPECT_THROW(answer.withValue(7, []() -> int { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_EQ(answer.get(), 0);
    // The inner binding gives 2 and the outer one reads 1 beside it: 2 * 10 + 1 = 21.
    EXPECT_EQ(answer.withValue(
                  1, [] { return answer.withValue(2, [] { return answer.get(); }) * 10 + answer.get(); }),
              21);
}

TEST(Concurrency, GroupWaitsForEveryChildAndRethrows) {
    std::atomic<int> finished{0};
    TaskGroup group;
    group.spawn([] { throw std::runtime_error("first child failed"); });
    for (int i = 0; i < 4; ++i) {
        group.spawn([&] {
            // This sleep takes no notice of cancellation, so the count reaches 4 only if wait()
            // holds the first child's error until the slower ones have ended.
            std::this_thread::sleep_for(30ms);
            finished++;
        });
    }
    try {
        group.wait();
        FAIL() << "wait() should rethrow";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first child failed");
    }
    EXPECT_EQ(finished.load(), 4);
}

TEST(Concurrency, CheckCancellationThrowsOnlyWhenCancelled) {
    TaskGroup group;
    std::atomic<bool> threwBefore{false};
    std::latch checked(1);
    group.spawn([&] {
        try {
            Task::checkCancellation();
        } catch (const CancellationError&) {
            threwBefore = true;
        }
        // Counted down only after the first check, so the cancellation cannot overtake it and make
        // threwBefore true.
        checked.count_down();
        waitForCancellation();
        Task::checkCancellation();
    });
    checked.wait();
    group.cancelAll();
    EXPECT_THROW(group.wait(), CancellationError);
    EXPECT_FALSE(threwBefore);
}

TEST(Concurrency, AdoptedContextCarriesValuesIntoAPlainThread) {
    answer.withValue(5, [] {
        TaskContext captured = TaskContext::current();
        int seen = 0;
        std::thread([&] {
            TaskContext::Scope scope(captured);
            seen = answer.get();
        }).join();
        EXPECT_EQ(seen, 5);
    });
}

int niceOfThisThread() {
    // On Linux the nice value belongs to a thread, and a thread id given here asks for that
    // thread's alone.
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
}

TEST(Concurrency, LowerPriorityWorkRunsBelowItsCallerInTheCallersContext) {
    const int caller = niceOfThisThread();
    std::stop_source source;
    // Puts the test under a stop source of its own, so request_stop() inside the work acts as the
    // caller being cancelled.
    TaskContext::Scope scope(TaskContext(source, nullptr));
    answer.withValue(42, [&] {
        int inside = 0, started = 0, seen = 0;
        bool cancelled = false;
        const int result = atLowerPriority([&] {
            inside = niceOfThisThread();
            std::thread([&] { started = niceOfThisThread(); }).join();
            seen = answer.get();
            source.request_stop();
            cancelled = Task::isCancelled();
            return 7;
        });
        EXPECT_EQ(result, 7);
        // Nice values end at 19, so a caller already close to that expects 19 and not the sum.
        EXPECT_EQ(inside, std::min(caller + lowerPriorityStep, 19));
        EXPECT_EQ(started, inside) << "a thread it starts keeps its priority";
        EXPECT_EQ(seen, 42);
        EXPECT_TRUE(cancelled) << "it runs under the caller's cancellation";
    });
    EXPECT_EQ(niceOfThisThread(), caller);
    EXPECT_THROW(atLowerPriority([]() -> int { throw std::runtime_error("boom"); }), std::runtime_error);
}

}  // namespace ConcurrencyTests
