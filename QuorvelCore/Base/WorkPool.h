#pragma once
// A few threads that run work in the order it was sent, each started when work finds every started
// one busy and kept while it is needed. A burst of short work costs a queue, not a thread each.
// Work that keeps its thread long (a measurement, a store search, an AI request) does not count
// against the bound: once a thread's work has run for `longWork`, work waiting behind it gets a
// thread of its own, up to a few more, which leave again once nothing waits. So a slow request
// never holds up the short reads the window waits for, and a burst never grows the threads.
//
// Work sent here must not wait for other work sent here that may still be waiting in line.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <set>

namespace quorvel {

class WorkPool {
  public:
    using Clock = std::chrono::steady_clock;

    // `threads` serve the work, and up to `spares` more while long work holds some of them.
    WorkPool(size_t threads, Clock::duration longWork, size_t spares);
    // Lets the work in line run, then waits for every thread to end.
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Runs `work` on one of the threads, after the work sent before it has started. `work` must
    // not throw. Safe from any thread.
    void post(std::function<void()> work);

    size_t threadCount() const { return threads_; }
    // The threads started now, and the work waiting for one.
    size_t threadsStarted() const;
    size_t waiting() const;

  private:
    void serve();
    void watch();
    // With the lock held: whether one more thread may start now for work waiting in line.
    bool roomForOneMore(Clock::time_point now) const;
    void startThread();

    const size_t threads_;
    const Clock::duration longWork_;
    const size_t spares_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable watching_;
    std::condition_variable ended_;
    std::deque<std::function<void()>> work_;
    // When each running piece of work began.
    std::multiset<Clock::time_point> running_;
    size_t started_ = 0;
    // Started threads that have not yet looked at the line, and those waiting for work.
    size_t starting_ = 0;
    size_t idle_ = 0;
    bool watcher_ = false;
    bool stopping_ = false;
};

}  // namespace quorvel
