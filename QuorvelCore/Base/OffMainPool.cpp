#include "QuorvelCore/Base/OffMainPool.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "QuorvelCore/Base/WorkPool.h"

namespace quorvel::OffMainPool {

namespace {

constexpr size_t mostThreads = 8;
constexpr size_t fewestThreads = 2;
// Work that runs this long is a measurement, a search or a request, not a read: what waits behind
// it gets one of at most `spareThreads` more.
constexpr auto longWork = std::chrono::seconds(1);
constexpr size_t spareThreads = 24;

// Never destroyed: its threads serve until the process ends, and work may be sent while statics go.
WorkPool& pool() {
    static WorkPool* shared =
        new WorkPool(std::clamp<size_t>(std::thread::hardware_concurrency(), fewestThreads, mostThreads),
                     longWork, spareThreads);
    return *shared;
}

}  // namespace

size_t threadCount() {
    return pool().threadCount();
}

void post(std::function<void()> work) {
    pool().post(std::move(work));
}

size_t threadsStarted() {
    return pool().threadsStarted();
}

size_t waiting() {
    return pool().waiting();
}

}  // namespace quorvel::OffMainPool
