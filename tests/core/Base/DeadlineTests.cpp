// Work run against a time limit: its value when it comes in time, nothing once the limit passed,
// and the late work's task cancelled.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Deadline.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/Eventually.h"

namespace quorvel {
namespace DeadlineTests {

using quorvel::testing::eventually;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What the work saw, kept apart from the test's stack since the work may outlive the call.
struct Seen {
    std::atomic<bool> started{false};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> ended{false};
};

// Work that sleeps through the task's own sleeper, which wakes when the task is cancelled.
auto sleepingWork(std::shared_ptr<Seen> seen, double seconds) {
    return [seen, seconds] {
        seen->started = true;
        try {
            SystemSleeper().sleep(seconds);
        } catch (const CancellationError&) {
            seen->cancelled = true;
        }
        seen->ended = true;
        return 7;
    };
}

TEST(Deadline, WorkThatFinishesInTimeGivesItsValueWhenItFinishes) {
    const auto start = Clock::now();
    const std::optional<std::string> value = Deadline::value(1.0, [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::string("done");
    });
    const double elapsed = secondsSince(start);
    EXPECT_EQ(value, "done");
    EXPECT_GE(elapsed, 0.009);
    EXPECT_LT(elapsed, 0.5);
}

TEST(Deadline, LateWorkGivesNothingAtTheLimitAndItsTaskIsCancelled) {
    auto seen = std::make_shared<Seen>();
    const auto start = Clock::now();
    const std::optional<int> value = Deadline::value(0.1, sleepingWork(seen, 5));
    const double elapsed = secondsSince(start);
    EXPECT_EQ(value, std::nullopt);
    EXPECT_GE(elapsed, 0.095);
    EXPECT_LT(elapsed, 1.0);
    EXPECT_TRUE(eventually([&] { return seen->ended.load(); }));
    EXPECT_TRUE(seen->cancelled);
}

TEST(Deadline, ALimitOfZeroOrLessGivesUpAtOnce) {
    for (double limit : {0.0, -1.0, -std::numeric_limits<double>::infinity()}) {
        auto seen = std::make_shared<Seen>();
        const auto start = Clock::now();
        EXPECT_EQ(Deadline::value(limit, sleepingWork(seen, 5)), std::nullopt) << limit;
        EXPECT_LT(secondsSince(start), 0.5) << limit;
        EXPECT_TRUE(eventually([&] { return seen->ended.load(); })) << limit;
        EXPECT_TRUE(seen->cancelled) << limit;
    }
}

TEST(Deadline, ALimitThatIsNoNumberOrTooLongIsRefusedWithoutStartingTheWork) {
    for (double limit : {std::nan(""), std::numeric_limits<double>::infinity(), 2e10}) {
        auto seen = std::make_shared<Seen>();
        EXPECT_EQ(Deadline::value(limit, sleepingWork(seen, 0)), std::nullopt) << limit;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(seen->started) << limit;
    }
    // Centuries that still fit are a limit like any other.
    EXPECT_EQ(Deadline::value(1.5e10, [] { return 3; }), 3);
}

TEST(Deadline, WorkThatThrowsGivesNothingWithoutWaitingForTheLimit) {
    const auto start = Clock::now();
    const std::optional<int> value = Deadline::value(5.0, []() -> int { throw std::runtime_error("no"); });
    EXPECT_EQ(value, std::nullopt);
    EXPECT_LT(secondsSince(start), 1.0);
}

TEST(Deadline, TheWorkSeesTheCallersTaskLocalValuesButNotItsCancellation) {
    const std::optional<UILanguage> language = Strings::scoped.withValue(
        UILanguage::fr, [] { return Deadline::value(1.0, [] { return Strings::language(); }); });
    EXPECT_EQ(language, UILanguage::fr);

    // A caller already cancelled still waits for the work, whose own task is not cancelled.
    std::optional<bool> workCancelled;
    TaskGroup group;
    group.spawn([&] {
        Task::cancelCurrent();
        workCancelled = Deadline::value(1.0, [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return Task::isCancelled();
        });
    });
    group.wait();
    EXPECT_EQ(workCancelled, false);
}

}  // namespace DeadlineTests
}  // namespace quorvel
