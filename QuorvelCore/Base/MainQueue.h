#pragma once
// The main actor's queue: one thread serves it and runs its jobs one at a time, in the order they were
// posted, each to its end. Any thread may post; timers post their job when their time comes.
//
// Timers count on the continuous monotonic clock (CLOCK_BOOTTIME), which keeps running while the
// computer sleeps, so a 30-second pause that spans a suspend ends soon after the computer wakes.
//
// The serving thread is "the main thread" for everything bound to the main actor: AppModel, the
// server's session and the screen models are touched only from jobs of this queue.
#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <queue>
#include <unordered_set>
#include <vector>

namespace quorvel {

class MainQueue {
  public:
    using Job = std::function<void()>;
    // Time on the continuous monotonic clock.
    using Duration = std::chrono::nanoseconds;

    MainQueue() = default;
    // Waits for the work its tasks sent off the main thread (offMain) to end, then drops the jobs
    // that never ran and ends every task of its own still waiting (adopt).
    ~MainQueue();
    MainQueue(const MainQueue&) = delete;
    MainQueue& operator=(const MainQueue&) = delete;

    // The queue the calling thread is serving right now; null on any other thread.
    static MainQueue* current();
    // True on the thread that is serving this queue.
    bool isServing() const;

    // Adds a job at the end of the queue. Safe from any thread, the serving one included.
    void post(Job job);
    // Posts the job once `delay` has passed.
    void postAfter(Duration delay, Job job);

    // Serves the queue on the calling thread until stop() is called.
    void run();
    // Makes run() return after the job it is running. Safe from any thread.
    void stop();
    // Serves until `done` answers true (checked after each job) or `limit` has passed; answers `done`'s
    // last value. For tests and tools that drive the queue from their own thread.
    bool runUntil(const std::function<bool()>& done, Duration limit);
    // Serves until nothing is left to do now: no job waiting, no offMain work running and no timer
    // due (timers due later are not waited for), or `limit` has passed; answers whether it got there.
    // For tests that wait for the work a step started instead of for a stretch of time.
    bool runUntilIdle(Duration limit);

    // The continuous monotonic clock's reading.
    static Duration now();

    // The coroutines of the tasks started on this queue that nothing awaits: each is adopted when it
    // is started and released when it ends, and the queue destroys those still suspended when it
    // goes, so that no frame outlives it. Safe from any thread.
    void adopt(std::coroutine_handle<> task);
    void release(std::coroutine_handle<> task);

    // Work of a task sent to a thread of its own (offMain): it uses the task's frame and what the
    // frame holds, so the queue does not go while it runs. The work's thread calls beginWork before
    // it starts and ends with endWork, which posts the job that resumes the task; after endWork the
    // thread touches neither the queue nor the frame. Safe from any thread.
    void beginWork();
    void endWork(Job resume);

  private:
    struct Timer {
        Duration due;
        uint64_t order;  // keeps timers with the same due time in posting order
        Job job;
        bool operator>(const Timer& other) const {
            return due != other.due ? due > other.due : order > other.order;
        }
    };

    // Runs jobs until `keepGoing` says no; answers whether it stopped because `keepGoing` did.
    bool serve(const std::function<bool()>& keepGoing, Duration end);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> timers_;
    uint64_t timerOrder_ = 0;
    bool stopped_ = false;
    std::unordered_set<void*> adopted_;
    std::condition_variable workEnded_;
    int64_t working_ = 0;  // offMain work begun and not yet ended
};

}  // namespace quorvel
