#pragma once
// A clock for main-actor waits that moves only when the test says: pause(d) suspends the awaiting
// task until advance() has moved the clock d past the moment it began to wait.
#include <coroutine>
#include <map>
#include <utility>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "support/MainAwait.h"

namespace quorvel::testing {

class VirtualClock {
  public:
    explicit VirtualClock(MainQueue& queue) : queue_(queue) {}

    // A pause for AppModel::noticePause and the like.
    std::function<MainTask<void>(MainQueue::Duration)> pause() {
        return [this](MainQueue::Duration delay) { return wait(this, delay); };
    }

    // Lets the tasks already posted begin their waits, moves the clock on, resumes the waits that are
    // over in order of their due time, and serves the queue until what they started has run.
    void advance(MainQueue::Duration step) {
        settleOnMain(queue_);
        now_ += step;
        while (!waiting_.empty() && waiting_.begin()->first.first <= now_) {
            std::coroutine_handle<> task = waiting_.begin()->second;
            waiting_.erase(waiting_.begin());
            queue_.post([task] { task.resume(); });
        }
        settleOnMain(queue_);
    }

  private:
    struct Wait {
        VirtualClock* clock;
        MainQueue::Duration due;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> task) {
            clock->waiting_.emplace(std::make_pair(due, clock->order_++), task);
        }
        void await_resume() noexcept {}
    };

    static MainTask<void> wait(VirtualClock* clock, MainQueue::Duration delay) {
        co_await Wait{clock, clock->now_ + delay};
    }

    MainQueue& queue_;
    MainQueue::Duration now_{};
    uint64_t order_ = 0;
    std::map<std::pair<MainQueue::Duration, uint64_t>, std::coroutine_handle<>> waiting_;
};

}  // namespace quorvel::testing
