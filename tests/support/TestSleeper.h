#pragma once
// The virtual Sleeper of the tests: over a shared virtual clock, whose every sleep jumps it forward
// (other parts of the stack may read and move the same clock), or frozen at one instant, where a
// sleep returns at once and the clock never moves, as for callers that all arrive together. Either
// way every sleep asked of it is remembered, and hooks let the test act just before or just after
// each one: another task's moment between two waits, or a cancellation at the n-th wait.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel::testing {

class TestSleeper final : public Sleeper {
  public:
    explicit TestSleeper(std::shared_ptr<VirtualSleeper> clock) : clock_(std::move(clock)) {}
    static std::shared_ptr<TestSleeper> frozenAt(Instant at) {
        return std::shared_ptr<TestSleeper>(new TestSleeper(at));
    }

    // Run on the sleeping thread before and after each sleep; either may throw instead.
    std::function<void(double)> beforeSleep;
    std::function<void(double)> afterSleep;

    void sleep(double seconds) override {
        if (beforeSleep)
            beforeSleep(seconds);
        if (clock_) {
            clock_->sleep(seconds);
        } else {
            std::lock_guard lock(mutex_);
            sleeps_.push_back(seconds);
        }
        if (afterSleep)
            afterSleep(seconds);
    }
    Instant now() override { return clock_ ? clock_->now() : frozen_; }

    // Every sleep asked of this sleeper, in order (over a shared clock: of the clock).
    std::vector<double> sleeps() const {
        if (clock_)
            return clock_->sleeps();
        std::lock_guard lock(mutex_);
        return sleeps_;
    }

  private:
    explicit TestSleeper(Instant frozen) : frozen_(frozen) {}

    const std::shared_ptr<VirtualSleeper> clock_;
    const Instant frozen_{};
    mutable std::mutex mutex_;
    std::vector<double> sleeps_;
};

}  // namespace quorvel::testing
