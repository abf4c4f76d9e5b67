#pragma once
// Tasks: cooperative cancellation and task-local values.
//
// Every thread runs in a TaskContext: a cancellation source and a set of task-local values. A child
// started by a TaskGroup gets a copy of its parent's values and its own cancellation source, which is
// cancelled whenever the parent's is; a detached task starts from a fresh context. A thread started
// in any other way runs in an empty context unless it adopts a captured one (TaskContext::Scope).
//
// Long work calls Task::checkCancellation() between steps; waits watch Task::stopToken().
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <vector>

#include "QuorvelCore/Base/Error.h"

namespace quorvel {

// Thrown by Task::checkCancellation when the running task has been cancelled.
class CancellationError : public Error {
  public:
    CancellationError() : Error("cancelled") {}
};

class TaskContext {
  public:
    // Immutable once built: binding a value makes a new map.
    using Locals = std::map<const void*, std::shared_ptr<const std::any>>;

    TaskContext();
    TaskContext(std::stop_source source, std::shared_ptr<const Locals> locals);

    // The context of the calling thread.
    static TaskContext& current();

    const std::stop_source& source() const { return source_; }
    std::stop_token stopToken() const { return source_.get_token(); }
    const std::shared_ptr<const Locals>& locals() const { return locals_; }

    // Makes a context the calling thread's context for the scope's lifetime.
    class Scope;

  private:
    template <typename T>
    friend class TaskLocal;
    std::stop_source source_;
    std::shared_ptr<const Locals> locals_;
};

class TaskContext::Scope {
  public:
    explicit Scope(TaskContext context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    TaskContext saved_;
};

namespace Task {

bool isCancelled();
std::stop_token stopToken();
// Throws CancellationError when the running task is cancelled.
void checkCancellation();
// Cancels the calling task (and with it every child it started).
void cancelCurrent();

// A task that runs apart from its starter: fresh context, not cancelled with anyone.
class Handle {
  public:
    Handle() = default;
    explicit Handle(std::stop_source source) : source_(std::move(source)) {}
    void cancel() { source_.request_stop(); }
    bool isCancelled() const { return source_.stop_requested(); }

  private:
    std::stop_source source_;
};

Handle detached(std::function<void()> body);

}  // namespace Task

// A value bound for the duration of some work and seen by every child task of that work.
template <typename T>
class TaskLocal {
  public:
    explicit TaskLocal(T defaultValue) : default_(std::move(defaultValue)) {}
    TaskLocal(const TaskLocal&) = delete;
    TaskLocal& operator=(const TaskLocal&) = delete;

    T get() const {
        const auto& locals = TaskContext::current().locals_;
        if (locals) {
            auto found = locals->find(this);
            if (found != locals->end())
                return std::any_cast<const T&>(*found->second);
        }
        return default_;
    }

    // Runs body with the value bound; the previous binding comes back afterwards, even on a throw.
    template <typename F>
    decltype(auto) withValue(T value, F&& body) const {
        TaskContext& context = TaskContext::current();
        auto next = context.locals_ ? std::make_shared<TaskContext::Locals>(*context.locals_)
                                    : std::make_shared<TaskContext::Locals>();
        (*next)[this] = std::make_shared<const std::any>(std::move(value));
        auto saved = context.locals_;
        context.locals_ = std::move(next);
        struct Restore {
            TaskContext& context;
            std::shared_ptr<const TaskContext::Locals> saved;
            ~Restore() { context.locals_ = std::move(saved); }
        } restore{context, std::move(saved)};
        return std::forward<F>(body)();
    }

  private:
    T default_;
};

// Structured concurrency: children run on their own threads, are cancelled with the group or the
// parent, and are all joined before wait() returns. wait() rethrows the first error a child threw
// (a child's CancellationError only when nothing else failed).
class TaskGroup {
  public:
    TaskGroup();
    ~TaskGroup();  // cancels and joins children not yet waited for
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    void spawn(std::function<void()> body);
    void cancelAll();
    void wait();

  private:
    struct Child;
    TaskContext parent_;
    std::stop_source groupSource_;
    std::vector<std::unique_ptr<Child>> children_;
    std::mutex mutex_;
    std::exception_ptr firstError_;
    std::exception_ptr firstCancellation_;
};

// How far below the caller's priority atLowerPriority runs its work: Linux's nice value, 5 higher.
inline constexpr int lowerPriorityStep = 5;

// Runs `body` as the one child of a TaskGroup (a thread of its own in the caller's task) at a lower
// priority than the caller's (Linux gives each thread its own nice value, and the threads it starts
// inherit it), and waits for it: answers what it answers, throws what it throws. For long work done
// beside what a user waits for, which then takes what the cores leave rather than an equal share.
void runAtLowerPriority(const std::function<void()>& body);

template <typename Fn>
auto atLowerPriority(Fn&& body) -> std::invoke_result_t<Fn&> {
    using Result = std::invoke_result_t<Fn&>;
    if constexpr (std::is_void_v<Result>) {
        runAtLowerPriority([&body] { body(); });
    } else {
        std::optional<Result> result;
        runAtLowerPriority([&body, &result] { result.emplace(body()); });
        return std::move(*result);
    }
}

}  // namespace quorvel
