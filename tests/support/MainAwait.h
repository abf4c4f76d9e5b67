#pragma once
// Runs a main-actor task to its end from a test: the queue is served until the task is over.
#include <chrono>
#include <utility>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"

namespace quorvel::testing {

// True when the task ended within the limit.
inline bool awaitOnMain(MainQueue& queue, MainTask<void> task,
                        MainQueue::Duration limit = std::chrono::seconds(10)) {
    bool done = false;
    auto wrapper = [](MainTask<void> inner, bool& out) -> MainTask<void> {
        co_await std::move(inner);
        out = true;
    };
    startOnMain(queue, wrapper(std::move(task), done));
    return queue.runUntil([&] { return done; }, limit);
}

}  // namespace quorvel::testing
