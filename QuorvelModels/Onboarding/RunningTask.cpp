#include "QuorvelModels/Onboarding/RunningTask.h"

#include <utility>

#include "QuorvelCore/Base/Concurrency.h"

namespace quorvel {

RunningTask RunningTask::start(MainQueue& queue, MainTask<void> task) {
    auto state = std::make_shared<State>();
    startOnMain(queue, run(state, std::move(task)));
    return RunningTask(std::move(state));
}

MainTask<void> RunningTask::run(std::shared_ptr<State> state, MainTask<void> task) {
    // The source startOnMain gave this task; the awaited task runs under the same context.
    state->source = TaskContext::current().source();
    if (state->cancelled)
        state->source->request_stop();
    co_await std::move(task);
}

void RunningTask::cancel() const {
    state_->cancelled = true;
    if (state_->source)
        state_->source->request_stop();
}

bool RunningTask::isCancelled() const {
    return state_->cancelled;
}

}  // namespace quorvel
