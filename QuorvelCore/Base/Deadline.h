#pragma once
// Running one piece of work against a time limit: the caller gets the work's value when the work
// finishes first, or nothing when the limit passes first, and then moves on without waiting for the
// work. Giving up cancels the work's task, but only as a request: work that does not check for
// cancellation runs on in the background, so it must own what it uses (its closure is moved onto
// its own thread and never sees the caller's stack).
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

#include "QuorvelCore/Base/Error.h"

namespace quorvel::Deadline {

namespace detail {

// The limit as a duration: a negative one counts as 0; nothing for a limit that is not a number or
// whose nanoseconds do not fit 64 unsigned bits (about 584 years), which is refused.
std::optional<std::chrono::nanoseconds> limit(double seconds);
// The instant `within` from now on the monotonic clock, the clock's end when that lies beyond it.
std::chrono::steady_clock::time_point deadlineAfter(std::chrono::nanoseconds within);
// Runs body on a thread of its own, in a task that sees the caller's task-local values and is
// cancelled only through the source returned. Throws std::system_error when no thread starts.
std::stop_source start(std::function<void()> body);

}  // namespace detail

// The value of work() when it comes within `seconds`, else nothing. Nothing also comes back when
// the work throws, and at once, without starting the work, for a refused limit (see detail::limit).
// A limit of 0 or less gives up at once unless the work is already done. The caller waits on the
// monotonic clock and its own cancellation does not shorten the wait. Never throws.
template <typename Work>
auto value(double seconds, Work work) -> std::optional<std::invoke_result_t<Work&>> {
    using T = std::invoke_result_t<Work&>;
    static_assert(!std::is_void_v<T>, "the work must give a value");

    const std::optional<std::chrono::nanoseconds> within = detail::limit(seconds);
    if (!within)
        return std::nullopt;

    // The one-time claim: whoever sets `claimed` first decides what the caller gets.
    struct Once {
        std::mutex lock;
        std::condition_variable claimedNow;
        bool claimed = false;
        std::optional<T> value;
    };
    auto once = std::make_shared<Once>();
    const auto deadline = detail::deadlineAfter(*within);

    std::stop_source task;
    try {
        task = detail::start([once, work = std::move(work)]() mutable {
            std::optional<T> result;
            try {
                result.emplace(work());
            } catch (...) {
                logUnexpected("Work with a time limit");
                // A failed work has no value to give; the caller stops waiting for one.
            }
            {
                std::lock_guard guard(once->lock);
                if (once->claimed)
                    return;  // the limit passed first: the value is dropped
                once->claimed = true;
                once->value = std::move(result);
            }
            once->claimedNow.notify_all();
        });
    } catch (...) {
        logUnexpected("Work with a time limit: its start");
        return std::nullopt;
    }

    std::unique_lock guard(once->lock);
    const auto claimed = [&] { return once->claimed; };
    if (deadline == std::chrono::steady_clock::time_point::max())
        once->claimedNow.wait(guard, claimed);
    else
        once->claimedNow.wait_until(guard, deadline, claimed);
    if (once->claimed)
        return std::move(once->value);
    once->claimed = true;
    guard.unlock();
    task.request_stop();
    return std::nullopt;
}

}  // namespace quorvel::Deadline
