#include "QuorvelCore/Base/Deadline.h"

#include <cmath>
#include <limits>
#include <thread>

#include "QuorvelCore/Base/Concurrency.h"

namespace quorvel::Deadline::detail {

std::optional<std::chrono::nanoseconds> limit(double seconds) {
    if (std::isnan(seconds))
        return std::nullopt;
    if (seconds <= 0)
        return std::chrono::nanoseconds(0);
    const double nanoseconds = seconds * 1e9;
    // 2^64 is exactly representable; anything at or above it does not fit.
    if (!(nanoseconds < 18446744073709551616.0))
        return std::nullopt;
    const double largest = static_cast<double>(std::numeric_limits<std::chrono::nanoseconds::rep>::max());
    if (nanoseconds >= largest)
        return std::chrono::nanoseconds::max();
    return std::chrono::nanoseconds(static_cast<std::chrono::nanoseconds::rep>(nanoseconds));
}

std::chrono::steady_clock::time_point deadlineAfter(std::chrono::nanoseconds within) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    const auto room = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::time_point::max() - now);
    if (within >= room)
        return Clock::time_point::max();
    return now + std::chrono::duration_cast<Clock::duration>(within);
}

std::stop_source start(std::function<void()> body) {
    std::stop_source source;
    TaskContext context(source, TaskContext::current().locals());
    std::thread([context = std::move(context), body = std::move(body)]() {
        TaskContext::Scope scope(context);
        body();
    }).detach();
    return source;
}

}  // namespace quorvel::Deadline::detail
