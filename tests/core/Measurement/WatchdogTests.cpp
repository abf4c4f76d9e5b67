// The watchdog thread: it fires once after its delay, on its own thread, unless cancelled first.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "QuorvelCore/Measurement/Watchdog.h"
#include "support/Eventually.h"

namespace quorvel {
namespace WatchdogTests {

using quorvel::testing::eventually;

using Clock = std::chrono::steady_clock;

// The threads of this process named "watchdog". Other tests may leave armed watchdogs running, so
// tests compare against the count they start with.
int watchdogThreads() {
    // Each directory under /proc/self/task is one live thread of this process, and its comm file
    // holds that thread's name, so the count works on Linux only.
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        // A thread may end between being listed and having its file opened. The read then fails
        // and the entry is not counted.
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "watchdog")
            ++count;
    }
    return count;
}

// Written by the callback on the watchdog thread and read by the test thread, so each access to
// the other fields holds the mutex. It lives in a shared_ptr that the callback copies, which keeps
// it valid even if the test returns early from a failed ASSERT.
struct Fired {
    std::mutex mutex;
    int times = 0;
    std::string threadName;
    std::thread::id thread;
    Clock::time_point at;
};

TEST(Watchdog, FiresOnceAfterItsDelayOnTheWatchdogThread) {
    auto fired = std::make_shared<Fired>();
    const auto start = Clock::now();
    Watchdog watchdog(0.2, [fired] {
        // Linux limits a thread name to 16 bytes including the terminator, and pthread_getname_np
        // refuses a smaller buffer.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::lock_guard lock(fired->mutex);
        ++fired->times;
        fired->threadName = name;
        fired->thread = std::this_thread::get_id();
        fired->at = Clock::now();
    });
    // The lock is taken and released on each poll. Holding it across the wait would block the
    // callback.
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(fired->mutex);
        return fired->times > 0;
    }));
    // The extra wait is longer than the 0.2 s delay, so a watchdog that repeated would have raised
    // the count to 2 by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::lock_guard lock(fired->mutex);
    EXPECT_EQ(fired->times, 1);
    EXPECT_EQ(fired->threadName, "watchdog");
    EXPECT_NE(fired->thread, std::this_thread::get_id());
    const double after = std::chrono::duration<double>(fired->at - start).count();
    // The start is taken before the constructor runs. The lower bound gives 5 ms of slack, and the
    // upper one is wide so that a busy machine doesn't fail the test.
    EXPECT_GE(after, 0.195);
    EXPECT_LT(after, 1.5);
}

TEST(Watchdog, ACancelledWatchdogNeverFiresAndItsThreadEnds) {
    const int others = watchdogThreads();
    auto times = std::make_shared<std::atomic<int>>(0);
    Watchdog watchdog(0.3, [times] { ++*times; });
    // The new thread has to be seen before the cancel. Otherwise a count equal to others could
    // also mean that it had not started yet.
    ASSERT_TRUE(eventually([&] { return watchdogThreads() == others + 1; }));
    watchdog.cancel();
    EXPECT_TRUE(eventually([&] { return watchdogThreads() == others; }));
    // Runs past the 0.3 s delay, so a callback that survived the cancel would show up in the
    // count.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(*times, 0);
}

TEST(Watchdog, AnEndlessDelayWaitsOnlyForTheCancel) {
    const int others = watchdogThreads();
    auto times = std::make_shared<std::atomic<int>>(0);
    {
        // Infinity gives no finite deadline, so neither the callback nor the end of the thread may
        // come before the cancel.
        Watchdog watchdog(std::numeric_limits<double>::infinity(), [times] { ++*times; });
        ASSERT_TRUE(eventually([&] { return watchdogThreads() == others + 1; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        watchdog.cancel();
    }
    EXPECT_TRUE(eventually([&] { return watchdogThreads() == others; }));
    EXPECT_EQ(*times, 0);
}

TEST(Watchdog, OutlivesItsObjectAndFiresAtOnceForNoDelay) {
    auto times = std::make_shared<std::atomic<int>>(0);
    {
        // The object is destroyed at the closing brace without a cancel, and the callback must
        // still run. Its own copy of the shared_ptr keeps the counter alive.
        Watchdog watchdog(0, [times] { ++*times; });
    }
    EXPECT_TRUE(eventually([&] { return *times == 1; }, 1));
    EXPECT_EQ(Watchdog::measurementLimit, 10800.0);
}

}  // namespace WatchdogTests
}  // namespace quorvel
