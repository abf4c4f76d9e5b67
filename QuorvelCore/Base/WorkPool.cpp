/*
 * Runs posted work on detached threads that share one line, one mutex and a few counters. post()
 * queues a piece and starts a thread when roomForOneMore() allows it, serve() is the loop of such
 * a thread, and watch() is a single extra thread that rechecks, while work waits, whether long
 * work has made room for a spare. Since nothing is joined, the destructor waits until started_ is
 * zero and watcher_ is false before the members go.
 */
#include "QuorvelCore/Base/WorkPool.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>

namespace quorvel {

namespace {

// How often work waiting behind long work is looked at.
constexpr auto watchPause = std::chrono::milliseconds(100);

}  // namespace

WorkPool::WorkPool(size_t threads, Clock::duration longWork, size_t spares)
    : threads_(std::max<size_t>(threads, 1)), longWork_(longWork), spares_(spares) {}

WorkPool::~WorkPool() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    watching_.notify_all();
    ended_.wait(lock, [this] { return started_ == 0 && !watcher_; });
}

// Idle and starting threads will each take a piece, so only work beyond their number calls for
// another. With 2 threads, 1 spare and one piece running past longWork_, a third thread may start
// (2 < 2 + 1); a second long piece makes no further room.
bool WorkPool::roomForOneMore(Clock::time_point now) const {
    if (idle_ + starting_ >= work_.size())
        return false;
    if (started_ < threads_)
        return true;
    const auto long_ = static_cast<size_t>(std::count_if(
        running_.begin(), running_.end(), [&](Clock::time_point since) { return now - since >= longWork_; }));
    return started_ < threads_ + std::min(long_, spares_);
}

// Needs the lock held: both counts go up before the thread exists, and serve() cannot touch them
// until the caller lets go.
void WorkPool::startThread() {
    ++started_;
    ++starting_;
    try {
        std::thread([this] { serve(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the ones started serve the work.
        --started_;
        --starting_;
        if (started_ == 0)
            throw;
    }
}

void WorkPool::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
        if (roomForOneMore(Clock::now())) {
            try {
                startThread();
            } catch (const std::system_error&) {
                work_.pop_back();
                throw;
            }
        } else if (idle_ + starting_ < work_.size()) {
            if (!watcher_) {
                watcher_ = true;
                std::thread([this] { watch(); }).detach();
            }
            watching_.notify_one();
        }
    }
    wake_.notify_one();
}

void WorkPool::serve() {
    std::unique_lock lock(mutex_);
    --starting_;
    for (;;) {
        // A thread beyond the pool's own leaves once nothing waits for it, every one once the pool goes.
        if (work_.empty() && (started_ > threads_ || stopping_)) {
            --started_;
            ended_.notify_all();
            return;
        }
        ++idle_;
        wake_.wait(lock, [this] { return !work_.empty() || started_ > threads_ || stopping_; });
        --idle_;
        if (work_.empty())
            continue;
        std::function<void()> next = std::move(work_.front());
        work_.pop_front();
        // The iterator marks this thread's own entry, so the erase below removes just that one
        // even when two pieces began at the same instant.
        const auto since = running_.insert(Clock::now());
        lock.unlock();
        next();
        next = nullptr;  // what the work holds goes before the thread waits again
        lock.lock();
        running_.erase(since);
    }
}

void WorkPool::watch() {
    std::unique_lock lock(mutex_);
    for (;;) {
        watching_.wait(lock, [this] { return idle_ + starting_ < work_.size() || stopping_; });
        if (stopping_) {
            watcher_ = false;
            ended_.notify_all();
            return;
        }
        // A notice from post() may cut this pause short, which does no harm: roomForOneMore()
        // measures the running times anew.
        watching_.wait_for(lock, watchPause);
        while (roomForOneMore(Clock::now())) {
            try {
                startThread();
            } catch (const std::system_error&) {
                break;
            }
        }
    }
}

size_t WorkPool::threadsStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

size_t WorkPool::waiting() const {
    std::lock_guard lock(mutex_);
    return work_.size();
}

}  // namespace quorvel
