#pragma once
// Waiting from a test for the main actor's work: a task run to its end, or the queue served until the
// work already started has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <utility>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "support/WaitLimit.h"

namespace quorvel::testing {

// True when the task ended within the limit.
inline bool awaitOnMain(MainQueue& queue, MainTask<void> task, MainQueue::Duration limit = waitLimit) {
    bool done = false;
    auto wrapper = [](MainTask<void> inner, bool& out) -> MainTask<void> {
        co_await std::move(inner);
        out = true;
    };
    startOnMain(queue, wrapper(std::move(task), done));
    return queue.runUntil([&] { return done; }, limit);
}

// Serves the queue until the task has ended, as awaitOnMain does; its value, or none when it had
// not ended within the limit.
template <typename T>
std::optional<T> valueOnMain(MainQueue& queue, MainTask<T> task, MainQueue::Duration limit = waitLimit) {
    std::optional<T> value;
    auto wrapper = [](MainTask<T> inner, std::optional<T>& out) -> MainTask<void> {
        out = co_await std::move(inner);
    };
    startOnMain(queue, wrapper(std::move(task), value));
    if (!queue.runUntil([&] { return value.has_value(); }, limit))
        return std::nullopt;
    return value;
}

// Serves the queue until nothing is left to do now: no job waiting, no offMain work running and no
// timer due. A timer due later is not waited for: a test that must see time pass moves a virtual
// clock. Fails the test when the work has not ended within the limit.
inline void settleOnMain(MainQueue& queue, MainQueue::Duration limit = waitLimit) {
    if (!queue.runUntilIdle(limit))
        ADD_FAILURE() << "the main queue still had work after "
                      << std::chrono::duration_cast<std::chrono::seconds>(limit).count() << " s";
}

}  // namespace quorvel::testing
