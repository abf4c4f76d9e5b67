// Work with the connectivity probe beside it: the one that ends first decides whether the other is
// still waited for, and offline wins only over work that got no answer.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Web/ProbeBeside.h"
#include "support/Eventually.h"

namespace ProbeBesideTests {

using namespace quorvel;

// Waits until the task is cancelled (true) or the tests' wait limit passed (false).
bool heldUntilCancelled() {
    return quorvel::testing::eventually([] { return Task::isCancelled(); });
}

TEST(ProbeBeside, AnOfflineProbeCancelsTheWorkItWouldOtherwiseWaitFor) {
    std::atomic<bool> workCancelled = false;
    const bool offline = ProbeBeside::offline([] { return false; },
                                              [&] {
                                                  workCancelled = heldUntilCancelled();
                                                  return false;
                                              });
    EXPECT_TRUE(offline);
    EXPECT_TRUE(workCancelled);
}

TEST(ProbeBeside, WorkThatGotItsAnswerIsNotHeldByTheProbe) {
    std::atomic<bool> probeCancelled = false;
    std::atomic<bool> worked = false;
    const bool offline = ProbeBeside::offline(
        [&] {
            probeCancelled = heldUntilCancelled();
            return false;  // a cancelled probe reads as no network: it must not count
        },
        [&] { return worked = true; });
    EXPECT_FALSE(offline);
    EXPECT_TRUE(worked);
    EXPECT_TRUE(probeCancelled);
}

// How the work ends, what the probe says (after the work ended), and what the caller learns.
struct Ending {
    std::string name;
    std::function<bool()> work;
    bool online;
    std::optional<bool> offline;  // none: the work's error comes through
};

TEST(ProbeBeside, WorkWithoutAnAnswerWaitsForTheProbe) {
    std::atomic<bool> workEnded = false;
    const auto unanswered = [&] { return workEnded = true, false; };
    const auto throwing = [&]() -> bool {
        workEnded = true;
        throw std::runtime_error("the store");
    };
    const auto answered = [&] { return workEnded = true; };
    const std::vector<Ending> endings{
        {"no answer, online", unanswered, true, false},
        {"no answer, offline", unanswered, false, true},
        {"an error, online", throwing, true, std::nullopt},
        {"an error, offline", throwing, false, true},
        {"an answer, then no network", answered, false, false},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        workEnded = false;
        // The probe answers only once the work ended: the work's outcome alone never decides.
        const auto probe = [&] {
            (void)quorvel::testing::eventually([&] { return workEnded || Task::isCancelled(); });
            return ending.online;
        };
        if (ending.offline) {
            EXPECT_EQ(ProbeBeside::offline(probe, ending.work), *ending.offline);
        } else {
            EXPECT_THROW(ProbeBeside::offline(probe, ending.work), std::runtime_error);
        }
    }
}

// A probe that throws, against the rule, never takes the work's answer away once it is there: neither
// when it throws on being cancelled for that answer, nor when it threw before the answer came.
TEST(ProbeBeside, AProbeThatThrowsLeavesTheWorksAnswerStanding) {
    struct Throwing {
        std::string name;
        bool beforeTheAnswer;
        std::function<void()> raise;
    };
    const std::vector<Throwing> probes{
        {"an error once cancelled", false, [] { throw std::runtime_error("the probe"); }},
        {"a cancellation once cancelled", false, [] { Task::checkCancellation(); }},
        {"an error before the answer", true, [] { throw std::runtime_error("the probe"); }},
    };
    for (const Throwing& probe : probes) {
        SCOPED_TRACE(probe.name);
        std::atomic<bool> probeEnded = false;
        std::optional<bool> answer;
        EXPECT_NO_THROW(answer = ProbeBeside::offline(
                            [&]() -> bool {
                                if (!probe.beforeTheAnswer)
                                    (void)heldUntilCancelled();
                                probeEnded = true;
                                probe.raise();
                                return false;
                            },
                            [&] {
                                if (probe.beforeTheAnswer)
                                    (void)quorvel::testing::eventually([&] { return probeEnded.load(); });
                                return true;
                            }));
        EXPECT_EQ(answer, std::optional<bool>(false));
    }
}

// Without an answer from the work, what the probe threw is not lost.
TEST(ProbeBeside, AProbesErrorComesThroughWhenTheWorkGotNoAnswer) {
    std::atomic<bool> probeEnded = false;
    EXPECT_THROW(ProbeBeside::offline(
                     [&]() -> bool {
                         probeEnded = true;
                         throw std::runtime_error("the probe");
                     },
                     [&] { return !quorvel::testing::eventually([&] { return probeEnded.load(); }); }),
                 std::runtime_error);
}

TEST(ProbeBeside, WithoutAProbeTheWorkRunsAlone) {
    int runs = 0;
    EXPECT_FALSE(ProbeBeside::offline({}, [&] { return ++runs, false; }));
    EXPECT_EQ(runs, 1);
}

TEST(ProbeBeside, ACancelledCallerIsToldItsCancellationNotOffline) {
    std::atomic<bool> started = false;
    std::optional<bool> answer;
    bool cancelled = false;
    TaskGroup group;
    group.spawn([&] {
        try {
            answer = ProbeBeside::offline(
                [] {
                    heldUntilCancelled();
                    return false;
                },
                [&] {
                    started = true;
                    heldUntilCancelled();
                    return false;
                });
        } catch (const CancellationError&) {
            cancelled = true;
        }
    });
    (void)quorvel::testing::eventually([&] { return started.load(); });
    group.cancelAll();
    group.wait();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(answer, std::nullopt);
}

}  // namespace ProbeBesideTests
