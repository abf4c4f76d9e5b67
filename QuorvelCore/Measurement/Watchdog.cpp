/*
 * A detached thread sleeps on the condition variable until the deadline or a cancel, then calls
 * the action or ends. The object and the thread meet in the shared State, whose mutex guards the
 * flag.
 */
#include "QuorvelCore/Measurement/Watchdog.h"

#include <pthread.h>

#include <chrono>
#include <optional>
#include <thread>

#include "QuorvelCore/Base/Deadline.h"

namespace quorvel {

Watchdog::Watchdog(double after, std::function<void()> fire) : state_(std::make_shared<State>()) {
    // A delay that is not a number fires at once, like one of 0; Deadline refuses it instead.
    const std::optional<std::chrono::nanoseconds> delay =
        after > 0 ? Deadline::detail::limit(after) : std::chrono::nanoseconds(0);
    const auto deadline =
        delay ? Deadline::detail::deadlineAfter(*delay) : std::chrono::steady_clock::time_point::max();
    std::thread([state = state_, deadline, fire = std::move(fire)]() {
        pthread_setname_np(pthread_self(), "watchdog");
        std::unique_lock lock(state->mutex);
        const auto cancelled = [&] { return state->cancelled; };
        // The maximum time point stands for no deadline, so this wait ends by cancel() alone.
        if (deadline == std::chrono::steady_clock::time_point::max())
            state->condition.wait(lock, cancelled);
        else
            state->condition.wait_until(lock, deadline, cancelled);
        const bool stop = state->cancelled;
        // The action runs without the mutex, so a cancel() made meanwhile, even from the action
        // itself, does not block on it.
        lock.unlock();
        if (!stop)
            fire();
    }).detach();
}

void Watchdog::cancel() {
    {
        std::lock_guard lock(state_->mutex);
        state_->cancelled = true;
    }
    state_->condition.notify_all();
}

}  // namespace quorvel
