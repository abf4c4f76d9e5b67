#include "QuorvelCore/Base/Concurrency.h"

#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>

namespace quorvel {

namespace {
thread_local TaskContext threadContext;

using StopLink = std::stop_callback<std::function<void()>>;

// Cancels `target` whenever `token` is cancelled, for the lifetime of the returned link.
std::unique_ptr<StopLink> linkStop(const std::stop_token& token, std::stop_source target) {
    return std::make_unique<StopLink>(token,
                                      std::function<void()>([target]() mutable { target.request_stop(); }));
}
}  // namespace

TaskContext::TaskContext() : source_(), locals_() {}

TaskContext::TaskContext(std::stop_source source, std::shared_ptr<const Locals> locals)
    : source_(std::move(source)), locals_(std::move(locals)) {}

TaskContext& TaskContext::current() {
    return threadContext;
}

TaskContext::Scope::Scope(TaskContext context) : saved_(threadContext) {
    threadContext = std::move(context);
}

TaskContext::Scope::~Scope() {
    threadContext = std::move(saved_);
}

namespace Task {

bool isCancelled() {
    return threadContext.source().stop_requested();
}

std::stop_token stopToken() {
    return threadContext.stopToken();
}

void checkCancellation() {
    if (isCancelled())
        throw CancellationError();
}

void cancelCurrent() {
    std::stop_source source = threadContext.source();
    source.request_stop();
}

Handle detached(std::function<void()> body) {
    std::stop_source source;
    std::thread([source, body = std::move(body)]() {
        TaskContext::Scope scope(TaskContext(source, nullptr));
        try {
            body();
        } catch (...) {
            logUnexpected("A detached task");
            // A detached task has no one to report to; its body handles its own errors.
        }
    }).detach();
    return Handle(source);
}

}  // namespace Task

struct TaskGroup::Child {
    std::stop_source source;
    std::unique_ptr<StopLink> parentLink;
    std::unique_ptr<StopLink> groupLink;
    std::thread thread;
};

TaskGroup::TaskGroup() : parent_(TaskContext::current()) {}

TaskGroup::~TaskGroup() {
    if (!children_.empty()) {
        cancelAll();
        for (auto& child : children_) {
            if (child->thread.joinable())
                child->thread.join();
        }
    }
}

void TaskGroup::spawn(std::function<void()> body) {
    auto child = std::make_unique<Child>();
    child->parentLink = linkStop(parent_.stopToken(), child->source);
    child->groupLink = linkStop(groupSource_.get_token(), child->source);
    TaskContext context(child->source, TaskContext::current().locals());
    child->thread = std::thread([this, context, body = std::move(body)]() {
        TaskContext::Scope scope(context);
        try {
            body();
        } catch (const CancellationError&) {
            std::lock_guard lock(mutex_);
            if (!firstCancellation_)
                firstCancellation_ = std::current_exception();
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!firstError_)
                firstError_ = std::current_exception();
        }
    });
    children_.push_back(std::move(child));
}

void TaskGroup::cancelAll() {
    groupSource_.request_stop();
}

void TaskGroup::wait() {
    for (auto& child : children_) {
        if (child->thread.joinable())
            child->thread.join();
    }
    children_.clear();
    std::exception_ptr error;
    {
        std::lock_guard lock(mutex_);
        error = firstError_ ? firstError_ : firstCancellation_;
        firstError_ = nullptr;
        firstCancellation_ = nullptr;
    }
    if (error)
        std::rethrow_exception(error);
}

void runAtLowerPriority(const std::function<void()>& body) {
    // A child of the caller's task: cancelled with it, its values seen, its throw passed on by wait().
    TaskGroup group;
    group.spawn([&body] {
        // A priority that cannot be lowered leaves the work at the caller's: it is only slower.
        const auto self = static_cast<id_t>(::gettid());
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, self);
        if (errno == 0)
            (void)::setpriority(PRIO_PROCESS, self, nice + lowerPriorityStep);
        body();
    });
    group.wait();
}

}  // namespace quorvel
