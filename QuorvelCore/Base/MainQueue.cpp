/*
 * Runs jobs, timers and the completions of off-thread work through one loop, serve(), which run(),
 * runUntil() and runUntilIdle() all enter. mutex_ guards the deque, the timer heap, the adopted
 * frames and the stop flag, and is let go around each job and each done() call, since both may
 * call back into the queue. A due timer is moved into the deque behind the jobs already there, so
 * everything runs from one line. Threads that add work or stop the queue notify wake_, while
 * workEnded_ serves the destructor alone.
 */
#include "QuorvelCore/Base/MainQueue.h"

#include <time.h>

#include <algorithm>
#include <atomic>

#include "QuorvelCore/Base/OffMainWork.h"

namespace quorvel {

namespace {
thread_local MainQueue* serving = nullptr;

// The work in flight over every queue (OffMainWork).
std::atomic<int64_t> workInFlight{0};

// The condition variable waits on the ordinary monotonic clock, which stops while the computer
// sleeps; waking at least this often lets a timer due on the continuous clock fire soon after.
constexpr MainQueue::Duration longestWait = std::chrono::seconds(1);

// Restores the previous queue rather than null, so a job that serves another queue finds its own
// queue current again afterwards, also when a job throws.
struct ServingScope {
    MainQueue* saved;
    explicit ServingScope(MainQueue* queue) : saved(serving) { serving = queue; }
    ~ServingScope() { serving = saved; }
};
}  // namespace

MainQueue::~MainQueue() {
    std::unordered_set<void*> tasks;
    std::deque<Job> jobs;
    decltype(timers_) timers;
    {
        std::unique_lock lock(mutex_);
        workEnded_.wait(lock, [this] { return working_ == 0; });
        // Swapped into locals so that the frames are destroyed with mutex_ released: a destructor
        // in a frame may post or release, and both lock it.
        tasks.swap(adopted_);
        jobs.swap(jobs_);
        timers.swap(timers_);
    }
    // The jobs only point at the frames; the frames own what they wait on, so they go first.
    for (void* task : tasks)
        std::coroutine_handle<>::from_address(task).destroy();
}

void MainQueue::adopt(std::coroutine_handle<> task) {
    std::lock_guard lock(mutex_);
    adopted_.insert(task.address());
}

void MainQueue::release(std::coroutine_handle<> task) {
    std::lock_guard lock(mutex_);
    adopted_.erase(task.address());
}

void MainQueue::beginWork() {
    std::lock_guard lock(mutex_);
    ++working_;
    ++workInFlight;
}

void MainQueue::endWork(Job resume) {
    // Both notified under the lock: once it is released, the destructor may go on and free them.
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(resume));
    --working_;
    --workInFlight;
    workEnded_.notify_all();
    wake_.notify_one();
}

int64_t OffMainWork::inFlight() {
    return workInFlight.load();
}

MainQueue* MainQueue::current() {
    return serving;
}

bool MainQueue::isServing() const {
    return serving == this;
}

MainQueue::Duration MainQueue::now() {
    timespec reading{};
    ::clock_gettime(CLOCK_BOOTTIME, &reading);
    return std::chrono::seconds(reading.tv_sec) + std::chrono::nanoseconds(reading.tv_nsec);
}

void MainQueue::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void MainQueue::postAfter(Duration delay, Job job) {
    {
        std::lock_guard lock(mutex_);
        timers_.push(Timer{now() + std::max(delay, Duration::zero()), timerOrder_++, std::move(job)});
    }
    wake_.notify_one();
}

void MainQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_one();
}

void MainQueue::run() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    serve([] { return false; }, Duration::max());
}

bool MainQueue::runUntil(const std::function<bool()>& done, Duration limit) {
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    // Duration::max() stands for no limit; adding now() to it would overflow the signed count.
    const Duration end = limit == Duration::max() ? limit : now() + limit;
    return serve(done, end);
}

bool MainQueue::runUntilIdle(Duration limit) {
    return runUntil(
        [this] {
            // serve() has released mutex_ before it asks, so locking here cannot deadlock.
            std::lock_guard lock(mutex_);
            return jobs_.empty() && working_ == 0 && (timers_.empty() || timers_.top().due > now());
        },
        limit);
}

bool MainQueue::serve(const std::function<bool()>& done, Duration end) {
    ServingScope scope(this);
    std::unique_lock lock(mutex_);
    for (;;) {
        lock.unlock();
        if (done())
            return true;
        lock.lock();
        if (stopped_)
            return false;
        const Duration moment = now();
        while (!timers_.empty() && timers_.top().due <= moment) {
            // top() is const, hence the cast; moving the job out leaves due and order intact, the
            // fields pop() compares by.
            jobs_.push_back(std::move(const_cast<Timer&>(timers_.top()).job));
            timers_.pop();
        }
        if (!jobs_.empty()) {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
            continue;
        }
        if (moment >= end)
            return false;
        // A timer due in 30 s gives waits of at most 1 s; one due in 200 ms, a wait of at most 200
        // ms. A spurious wake-up is harmless, as the loop checks everything anew.
        Duration wait = std::min(longestWait, end - moment);
        if (!timers_.empty())
            wait = std::min(wait, timers_.top().due - moment);
        wake_.wait_for(lock, wait);
    }
}

}  // namespace quorvel
