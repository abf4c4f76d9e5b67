/*
 * Starts detached tasks, reports the errors they end on and suspends sleeping ones. On a queue,
 * starting and waking both go through a posted job that resumes the coroutine inside a scope of
 * the TaskContext captured beforehand.
 */
#include "QuorvelCore/Base/MainTask.h"

#include <string>

#include "QuorvelCore/Base/Log.h"

namespace quorvel {

void detail::MainPromiseBase::endDetached(const std::exception_ptr& error) noexcept {
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
    } catch (const std::exception& e) {
        Log::line(std::string("A main-actor task ended on an error: ") + e.what());
    } catch (...) {
        Log::line("A main-actor task ended on an error that is not an exception");
    }
}

void startOnMain(MainQueue& queue, MainTask<void> task) {
    auto handle = std::move(task).release();
    if (!handle)
        return;
    // Must be set before the first resume: at the task's end FinalAwaiter uses owner to release
    // and destroy the frame.
    handle.promise().owner = &queue;
    queue.adopt(handle);
    TaskContext context(std::stop_source(), TaskContext::current().locals());
    queue.post([handle, context] {
        TaskContext::Scope scope(context);
        handle.resume();
    });
}

bool MainSleep::await_suspend(std::coroutine_handle<> awaiting) {
    MainQueue* queue = MainQueue::current();
    if (!queue) {
        std::this_thread::sleep_for(delay_);
        return false;
    }
    TaskContext context = TaskContext::current();
    // The timer and a cancellation may each post the job. Whichever runs first resumes; the other
    // sees true and returns without touching awaiting, whose frame may be gone by then.
    auto resumed = std::make_shared<std::atomic<bool>>(false);
    MainQueue::Job resume = [context, awaiting, resumed] {
        if (resumed->exchange(true))
            return;
        TaskContext::Scope scope(context);
        awaiting.resume();
    };
    if (context.stopToken().stop_possible())
        onCancel_.emplace(context.stopToken(),
                          std::function<void()>([queue, resume] { queue->post(resume); }));
    queue->postAfter(delay_, std::move(resume));
    return true;
}

}  // namespace quorvel
