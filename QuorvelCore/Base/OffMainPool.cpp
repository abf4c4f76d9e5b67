#include "QuorvelCore/Base/OffMainPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace quorvel::OffMainPool {

namespace {

constexpr size_t mostThreads = 8;
constexpr size_t fewestThreads = 2;

struct Pool {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> work;
    size_t started = 0;
    size_t idle = 0;
    const size_t count = std::clamp<size_t>(std::thread::hardware_concurrency(), fewestThreads, mostThreads);

    void serve() {
        std::unique_lock lock(mutex);
        for (;;) {
            ++idle;
            wake.wait(lock, [this] { return !work.empty(); });
            --idle;
            std::function<void()> next = std::move(work.front());
            work.pop_front();
            lock.unlock();
            next();
            next = nullptr;  // what the work holds goes before the thread waits again
            lock.lock();
        }
    }
};

// Never destroyed: its threads serve until the process ends, and work may be sent while statics go.
Pool& pool() {
    static Pool* shared = new Pool();
    return *shared;
}

}  // namespace

size_t threadCount() {
    return pool().count;
}

void post(std::function<void()> work) {
    Pool& shared = pool();
    bool start = false;
    {
        std::lock_guard lock(shared.mutex);
        shared.work.push_back(std::move(work));
        // A thread that is idle takes it; else one more, while there are fewer than the most.
        if (shared.idle < shared.work.size() && shared.started < shared.count) {
            ++shared.started;
            start = true;
        }
    }
    if (start) {
        try {
            std::thread([&shared] { shared.serve(); }).detach();
        } catch (...) {
            // No thread to be had: the ones started serve the work; with none, nothing would.
            std::lock_guard lock(shared.mutex);
            --shared.started;
            if (shared.started == 0) {
                shared.work.pop_back();
                throw;
            }
        }
    }
    shared.wake.notify_one();
}

size_t threadsStarted() {
    std::lock_guard lock(pool().mutex);
    return pool().started;
}

size_t waiting() {
    std::lock_guard lock(pool().mutex);
    return pool().work.size();
}

}  // namespace quorvel::OffMainPool
