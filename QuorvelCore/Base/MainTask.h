#pragma once
// Main-actor work that waits: a C++20 coroutine that starts and resumes only on a MainQueue.
//
// Between two co_awaits a MainTask runs on the main thread without interruption; at a co_await other
// jobs of the queue run. A MainTask is lazy: it runs when it is awaited by another MainTask (which it
// resumes when it ends) or when startOnMain posts it as a task of its own that nothing awaits.
//
//   co_await offMain(f)          runs f on a thread of the pool (OffMainPool.h), under the caller's
//                                TaskContext (its cancellation and task-local values); f must not
//                                wait for other offMain work. Resumes on the queue with
//                                f's result or error. Only for an f that captures nothing to destroy
//                                (pointers, references, plain values): g++ 12 destroys a capturing
//                                lambda that is a temporary of the co_await expression twice, so any
//                                other f awaited as a temporary, or moved, does not compile
//   auto work = offMain(f);      the same for any f, the awaiter named and awaited as it is
//   co_await work;
//   co_await sleepOnMain(d)      resumes on the queue after d on the continuous monotonic clock, or
//                                sooner when the task is cancelled
//   co_await std::move(task)     runs another MainTask to its end and takes its result or error
//
// The context a chain of awaits started under is the one it resumes under: a job that resumes a task
// first makes that task's context the main thread's context.
#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTaskFwd.h"
#include "QuorvelCore/Base/OffMainPool.h"

namespace quorvel {

namespace detail {

struct MainPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    MainQueue* owner = nullptr;  // the queue of a task nothing awaits

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> self) noexcept {
            MainPromiseBase& promise = self.promise();
            if (promise.owner) {
                endDetached(promise.error);
                promise.owner->release(self);
                self.destroy();
                return std::noop_coroutine();
            }
            return promise.continuation ? promise.continuation : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // A task nobody awaits has no one to hand its error to: anything but a cancellation is logged.
    static void endDetached(const std::exception_ptr& error) noexcept;
};

template <typename T>
struct MainPromise : MainPromiseBase {
    std::optional<T> value;
    MainTask<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
    T take() {
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
};

template <>
struct MainPromise<void> : MainPromiseBase {
    MainTask<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void take() {
        if (error)
            std::rethrow_exception(error);
    }
};

}  // namespace detail

template <typename T>
class [[nodiscard]] MainTask {
  public:
    using promise_type = detail::MainPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    MainTask(MainTask&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    MainTask& operator=(MainTask&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    MainTask(const MainTask&) = delete;
    MainTask& operator=(const MainTask&) = delete;
    ~MainTask() {
        if (handle_)
            handle_.destroy();
    }

    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle handle;
            bool await_ready() noexcept { return !handle || handle.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
                handle.promise().continuation = awaiting;
                return handle;
            }
            T await_resume() { return handle.promise().take(); }
        };
        return Awaiter{handle_};
    }

    // Hands the coroutine over to its caller, who resumes it and lets it destroy itself at its end.
    Handle release() && noexcept { return std::exchange(handle_, {}); }

  private:
    friend struct detail::MainPromise<T>;
    explicit MainTask(Handle handle) noexcept : handle_(handle) {}
    Handle handle_;
};

namespace detail {
template <typename T>
MainTask<T> MainPromise<T>::get_return_object() noexcept {
    return MainTask<T>(MainTask<T>::Handle::from_promise(*this));
}
inline MainTask<void> MainPromise<void>::get_return_object() noexcept {
    return MainTask<void>(MainTask<void>::Handle::from_promise(*this));
}
}  // namespace detail

// Starts the task as a task of its own: it first runs the next time the queue is free, with the
// caller's task-local values and a cancellation source of its own. Nothing keeps or awaits it; its
// frame goes when it ends. Safe from any thread.
void startOnMain(MainQueue& queue, MainTask<void> task);

namespace detail {

template <typename F>
class [[nodiscard]] OffMainAwaiter {
  public:
    using Result = std::invoke_result_t<F&>;

    explicit OffMainAwaiter(F work) : work_(std::move(work)) {}

    OffMainAwaiter& operator co_await() & noexcept { return *this; }
    OffMainAwaiter& operator co_await() && noexcept {
        static_assert(std::is_trivially_destructible_v<F>,
                      "co_await offMain(work) with work that captures something to destroy: name the "
                      "awaiter first (auto work = offMain(...); co_await work;), see MainTask.h");
        return *this;
    }

    bool await_ready() noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> awaiting) {
        MainQueue* queue = MainQueue::current();
        if (!queue) {
            perform();
            return false;
        }
        TaskContext context = TaskContext::current();
        // Counted before it is sent: a queue destroyed meanwhile still waits for it.
        queue->beginWork();
        try {
            OffMainPool::post([this, queue, context, awaiting] {
                {
                    TaskContext::Scope scope(context);
                    perform();
                }
                queue->endWork([context, awaiting] {
                    TaskContext::Scope scope(context);
                    awaiting.resume();
                });
            });
        } catch (...) {
            queue->endWork([] {});
            throw;
        }
        return true;
    }
    Result await_resume() {
        if (outcome_.index() == 2)
            std::rethrow_exception(std::get<2>(outcome_));
        if constexpr (!std::is_void_v<Result>)
            return std::move(std::get<1>(outcome_));
    }

  private:
    using Stored = std::conditional_t<std::is_void_v<Result>, std::monostate, Result>;

    void perform() noexcept {
        try {
            if constexpr (std::is_void_v<Result>) {
                work_();
                outcome_.template emplace<1>();
            } else {
                outcome_.template emplace<1>(work_());
            }
        } catch (...) {
            outcome_.template emplace<2>(std::current_exception());
        }
    }

    F work_;
    std::variant<std::monostate, Stored, std::exception_ptr> outcome_{};
};

}  // namespace detail

// co_await offMain(work): see the header comment. Awaited anywhere but on a serving MainQueue, the
// work runs at once on the calling thread.
template <typename F>
detail::OffMainAwaiter<F> offMain(F work) {
    return detail::OffMainAwaiter<F>(std::move(work));
}

// co_await sleepOnMain(delay): see the header comment. An interrupted sleep simply ends; it throws
// nothing. Awaited anywhere but on a serving MainQueue, it sleeps the calling thread.
class MainSleep {
  public:
    explicit MainSleep(MainQueue::Duration delay) : delay_(delay) {}
    bool await_ready() const noexcept { return delay_ <= MainQueue::Duration::zero(); }
    bool await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() noexcept {}

  private:
    MainQueue::Duration delay_;
    std::optional<std::stop_callback<std::function<void()>>> onCancel_;
};

inline MainSleep sleepOnMain(MainQueue::Duration delay) {
    return MainSleep(delay);
}

}  // namespace quorvel
