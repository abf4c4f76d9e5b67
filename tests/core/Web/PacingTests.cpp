#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <latch>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/TestSleeper.h"

namespace PacingTests {

using namespace quorvel;
using namespace std::chrono_literals;
using quorvel::testing::TestSleeper;

const Instant start = Instant(std::chrono::milliseconds(1'741'341'600'000));  // 2025-03-07 10:00 UTC

// Answers the given values in turn, then the last one again.
HostPacer::RandomSource sequence(std::vector<double> values) {
    auto next = std::make_shared<size_t>(0);
    return [values, next] { return values[std::min((*next)++, values.size() - 1)]; };
}

// Runs body in a task that is already cancelled.
template <typename F>
void inCancelledTask(F&& body) {
    TaskContext::Scope scope{TaskContext()};
    Task::cancelCurrent();
    body();
}

void expectSleeps(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "sleep " << i;
}

// --- Sleepers ---------------------------------------------------------------------------------------

TEST(PacingSleeper, SystemSleeperReturnsAtOnceForNothingToWait) {
    for (double seconds : {0.0, -5.0, -std::numeric_limits<double>::infinity()}) {
        SystemSleeper sleeper;
        const auto before = std::chrono::steady_clock::now();
        // Even a cancelled task does not throw: nothing is suspended.
        inCancelledTask([&] { EXPECT_NO_THROW(sleeper.sleep(seconds)) << seconds; });
        EXPECT_LT(std::chrono::steady_clock::now() - before, 50ms) << seconds;
    }
}

TEST(PacingSleeper, SystemSleeperWaitsTheDuration) {
    SystemSleeper sleeper;
    const auto before = std::chrono::steady_clock::now();
    sleeper.sleep(0.05);
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_GE(waited, 50ms);
    EXPECT_LT(waited, 1s);
}

TEST(PacingSleeper, SystemSleeperThrowsAtOnceInACancelledTask) {
    SystemSleeper sleeper;
    const auto before = std::chrono::steady_clock::now();
    inCancelledTask([&] { EXPECT_THROW(sleeper.sleep(30), CancellationError); });
    EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms);
}

// Long, endless and unrepresentable waits all end when their task is cancelled, not before.
TEST(PacingSleeper, SystemSleeperWakesWhenItsTaskIsCancelled) {
    for (double seconds :
         {30.0, 1e12, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SystemSleeper sleeper;
        std::atomic<bool> threw{false};
        std::chrono::steady_clock::duration woke{};
        TaskGroup group;
        std::latch sleeping(1);
        const auto before = std::chrono::steady_clock::now();
        group.spawn([&] {
            sleeping.count_down();
            try {
                sleeper.sleep(seconds);
            } catch (const CancellationError&) {
                threw = true;
            }
            woke = std::chrono::steady_clock::now() - before;
        });
        sleeping.wait();
        std::this_thread::sleep_for(50ms);
        const auto cancelledAt = std::chrono::steady_clock::now() - before;
        group.cancelAll();
        group.wait();
        EXPECT_TRUE(threw) << seconds;
        EXPECT_GE(woke, cancelledAt) << seconds;
        EXPECT_LT(woke - cancelledAt, 100ms) << seconds;
    }
}

TEST(PacingSleeper, VirtualSleeperJumpsAndRemembers) {
    VirtualSleeper sleeper(start);
    sleeper.sleep(1.25);
    sleeper.sleep(0);
    sleeper.advance(60);
    sleeper.sleep(2);
    expectSleeps(sleeper.sleeps(), {1.25, 0, 2});
    EXPECT_EQ(sleeper.now(), start + 63'250ms);

    inCancelledTask([&] { EXPECT_THROW(sleeper.sleep(5), CancellationError); });
    EXPECT_EQ(sleeper.now(), start + 63'250ms);
    EXPECT_EQ(sleeper.sleeps().size(), 3u);
}

// --- Pacing -----------------------------------------------------------------------------------------

// Callers arriving at one instant: the first goes at once, each later one waits for the slot after the
// one before, the random extra scaling the jitter.
TEST(PacingHostPacer, SchedulesCallersThatArriveTogether) {
    struct Case {
        const char* name;
        double minInterval;
        double jitter;
        std::vector<double> randoms;
        std::vector<double> sleeps;  // of the second, third and fourth caller
    };
    const Case cases[] = {
        {"random always 0: exactly the interval", 1.0, 0.4, {0}, {1.0, 2.0, 3.0}},
        {"random always 1: interval plus jitter", 1.0, 0.4, {1}, {1.4, 2.8, 4.2}},
        {"mixed draws", 1.0, 0.4, {0.5, 0.25, 1}, {1.2, 2.3, 3.7}},
        {"archive reader's pacing", 4.0, 1.0, {0.5, 0, 0.75}, {4.5, 8.5, 13.25}},
        {"no jitter", 1.0, 0, {0.9}, {1.0, 2.0, 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sleeper = TestSleeper::frozenAt(start);
        HostPacer pacer(c.minInterval, c.jitter, sleeper, sequence(c.randoms));
        for (int i = 0; i < 4; ++i)
            pacer.wait("search.itunes.apple.com");
        expectSleeps(sleeper->sleeps(), c.sleeps);
    }
}

// On a clock that moves, each request leaves one interval after the one before; an idle host is
// served at once and other hosts never wait.
TEST(PacingHostPacer, SpacesRequestsOnAMovingClock) {
    auto sleeper = std::make_shared<VirtualSleeper>(start);
    HostPacer pacer(HostPacer::defaultInterval, HostPacer::defaultJitter, sleeper,
                    sequence({0.5, 0, 1, 0.25}));

    pacer.wait("a.example");  // at once; next slot +1.2
    pacer.wait("a.example");  // waits 1.2; next +1.0
    pacer.wait("b.example");  // another host: at once
    sleeper->advance(0.4);
    pacer.wait("a.example");  // 0.6 left of the interval; next +1.1
    expectSleeps(sleeper->sleeps(), {1.2, 0.6});

    sleeper->advance(60);
    pacer.wait("a.example");  // idle for a minute: at once
    pacer.wait("b.example");
    expectSleeps(sleeper->sleeps(), {1.2, 0.6});
}

TEST(PacingHostPacer, CancelledWaitKeepsItsSlot) {
    auto sleeper = std::make_shared<VirtualSleeper>(start);
    HostPacer pacer(1.0, 0.4, sleeper, sequence({0}));
    pacer.wait("play.google.com");
    inCancelledTask([&] { EXPECT_THROW(pacer.wait("play.google.com"), CancellationError); });
    EXPECT_TRUE(sleeper->sleeps().empty());
    // The cancelled caller's slot (+1 s) stays taken: the next one waits for the slot after it.
    pacer.wait("play.google.com");
    expectSleeps(sleeper->sleeps(), {2.0});
}

// Callers on many threads at once each get a slot of their own.
TEST(PacingHostPacer, ConcurrentCallersGetSuccessiveSlots) {
    auto sleeper = TestSleeper::frozenAt(start);
    HostPacer pacer(1.0, 0.4, sleeper, [] { return 0.0; });
    constexpr int callers = 16;
    std::vector<std::thread> threads;
    for (int i = 0; i < callers; ++i)
        threads.emplace_back([&] { pacer.wait("itunes.apple.com"); });
    for (auto& thread : threads)
        thread.join();
    std::vector<double> sleeps = sleeper->sleeps();
    std::sort(sleeps.begin(), sleeps.end());
    std::vector<double> expected;
    for (int i = 1; i < callers; ++i)
        expected.push_back(i);
    expectSleeps(sleeps, expected);
}

TEST(PacingHostPacer, DefaultRandomIsUniformOverZeroToOne) {
    int low = 0;
    int high = 0;
    for (int i = 0; i < 10'000; ++i) {
        const double value = HostPacer::uniformRandom();
        ASSERT_GE(value, 0.0);
        ASSERT_LE(value, 1.0);
        (value < 0.5 ? low : high)++;
    }
    // Far outside chance for a uniform source (the standard deviation is 50).
    EXPECT_GT(low, 4'500);
    EXPECT_GT(high, 4'500);
}

}  // namespace PacingTests
