/*
 * Offers real waits that a task's cancellation can end, and a virtual clock that jumps instead.
 * The real sleep blocks on a condition variable tied to the task's stop token, then checks that
 * token to tell a finished wait from a cancelled one. The virtual one guards its clock and its
 * list of sleeps with one mutex.
 */
#include "QuorvelCore/Web/Sleeper.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <stop_token>

#include "QuorvelCore/Base/Concurrency.h"

namespace quorvel {

namespace {

// Waits beyond this (about 292 years of nanoseconds, the steady clock's range) cannot be expressed.
constexpr double kLongestWait = 9.2e9;

void waitForCancellation(std::unique_lock<std::mutex>& lock, std::condition_variable_any& woken,
                         std::stop_token token) {
    // The predicate is always false, so a spurious wake-up goes back to waiting and only a stop
    // request ends it.
    woken.wait(lock, token, [] { return false; });
}

}  // namespace

void SystemSleeper::sleep(double seconds) {
    if (seconds <= 0)
        return;
    std::stop_token token = Task::stopToken();
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    // Written as a negation so that NaN, for which every comparison is false, lands here and never
    // reaches the integer cast.
    if (!(seconds < kLongestWait)) {
        // Not finite, or too long for the clock: nothing to wait for but the cancellation.
        waitForCancellation(lock, woken, token);
    } else {
        const std::chrono::nanoseconds wanted(static_cast<int64_t>(seconds * 1e9));
        const auto start = std::chrono::steady_clock::now();
        // Compares with the time left on the clock, because start + wanted could overflow.
        if (wanted >= std::chrono::steady_clock::time_point::max() - start)
            waitForCancellation(lock, woken, token);
        else
            woken.wait_until(lock, token, start + wanted, [] { return false; });
    }
    if (token.stop_requested())
        throw CancellationError();
}

Instant SystemSleeper::now() {
    return quorvel::now();
}

VirtualSleeper::VirtualSleeper(Instant start) : now_(start) {}

void VirtualSleeper::sleep(double seconds) {
    if (Task::isCancelled() && seconds > 0)
        throw CancellationError();
    std::lock_guard lock(mutex_);
    sleeps_.push_back(seconds);
    if (seconds > 0)
        now_ += secondsToDuration(seconds);
}

Instant VirtualSleeper::now() {
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualSleeper::advance(double seconds) {
    std::lock_guard lock(mutex_);
    now_ += secondsToDuration(seconds);
}

std::vector<double> VirtualSleeper::sleeps() const {
    std::lock_guard lock(mutex_);
    return sleeps_;
}

Instant::duration secondsToDuration(double seconds) {
    // Rounds where a plain cast would cut off: 0.0006 seconds becomes 1 millisecond, not 0.
    return Instant::duration(std::llround(seconds * 1000.0));
}

double durationToSeconds(Instant::duration duration) {
    return static_cast<double>(duration.count()) / 1000.0;
}

}  // namespace quorvel
