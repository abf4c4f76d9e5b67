#include "QuorvelCore/Base/WorkPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace quorvel;
using namespace std::chrono_literals;

namespace workpooltests {

// Work held at a gate: how much runs at once, the most ever, the threads it ran on, and its answers.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int running = 0;
    int most = 0;
    int done = 0;
    std::set<std::thread::id> threads;
    std::vector<int64_t> answers;

    void hold(size_t index) {
        std::unique_lock lock(mutex);
        ++running;
        most = std::max(most, running);
        threads.insert(std::this_thread::get_id());
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        --running;
        answers[index] = static_cast<int64_t>(index * index);
        ++done;
        changed.notify_all();
    }
    // Waits until `holds` is true of the gate, within a bound that only a hang reaches.
    template <typename Holds>
    bool until(Holds holds) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 60s, [&] { return holds(*this); });
    }
    void openUp() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

TEST(WorkPool, ABurstWaitsInLineForItsFewThreadsAndEveryPieceGivesItsAnswer) {
    constexpr size_t count = 3000;
    WorkPool pool(4, std::chrono::hours(1), 8);
    Gate gate;
    gate.answers.assign(count, -1);
    for (size_t i = 0; i < count; ++i)
        pool.post([&gate, i] { gate.hold(i); });
    ASSERT_TRUE(gate.until([](const Gate& g) { return g.running == 4; }));
    EXPECT_EQ(pool.waiting(), count - 4);
    gate.openUp();
    ASSERT_TRUE(gate.until([](const Gate& g) { return g.done == static_cast<int>(count); }));
    EXPECT_EQ(gate.most, 4);
    EXPECT_LE(gate.threads.size(), 4u);
    EXPECT_LE(pool.threadsStarted(), 4u);
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(gate.answers[i], static_cast<int64_t>(i * i)) << i;
}

// Every thread held by long work (a measurement, a store search): what waits behind gets a spare
// thread, up to the spares, and the spares leave once nothing waits.
TEST(WorkPool, WorkBehindLongWorkGetsASpareThreadUpToTheSpares) {
    WorkPool pool(2, 20ms, 2);
    Gate gate;
    gate.answers.assign(6, -1);
    for (size_t i = 0; i < 6; ++i)
        pool.post([&gate, i] { gate.hold(i); });
    // Two threads and two spares hold four pieces; two wait in line.
    ASSERT_TRUE(gate.until([](const Gate& g) { return g.running == 4; }));
    EXPECT_EQ(pool.waiting(), 2u);
    EXPECT_EQ(pool.threadsStarted(), 4u);

    gate.openUp();
    ASSERT_TRUE(gate.until([](const Gate& g) { return g.done == 6; }));
    EXPECT_LE(gate.most, 4);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (pool.threadsStarted() > 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_EQ(pool.threadsStarted(), 2u);
}

TEST(WorkPool, AShortReadRunsWhileLongWorkHoldsEveryThread) {
    WorkPool pool(1, 20ms, 4);
    Gate gate;
    gate.answers.assign(1, -1);
    pool.post([&gate] { gate.hold(0); });
    ASSERT_TRUE(gate.until([](const Gate& g) { return g.running == 1; }));
    std::mutex mutex;
    std::condition_variable read;
    bool answered = false;
    pool.post([&] {
        std::lock_guard lock(mutex);
        answered = true;
        read.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(read.wait_for(lock, 60s, [&] { return answered; }));
    }
    EXPECT_EQ(gate.done, 0);  // the long work still runs
    gate.openUp();
    ASSERT_TRUE(gate.until([](const Gate& g) { return g.done == 1; }));
}

}  // namespace workpooltests
