#pragma once
// Waiting in a test for something another thread does: polls until the condition holds or the time
// is up, and answers the condition's last value.
#include <chrono>
#include <thread>

#include "support/WaitLimit.h"

namespace quorvel::testing {

template <typename F>
bool eventually(F condition, double seconds = std::chrono::duration<double>(waitLimit).count()) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

}  // namespace quorvel::testing
