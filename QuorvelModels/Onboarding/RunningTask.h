#pragma once
// A main-actor task started on its own that its starter can cancel later: the handle the first-run
// flow keeps of its background work. Cancelling an ended task, or one that has not begun, is harmless;
// one cancelled before it begins starts already cancelled.
#include <memory>
#include <optional>
#include <stop_token>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"

namespace quorvel {

class RunningTask {
  public:
    // Starts the task as startOnMain does, keeping a hold of its cancellation.
    static RunningTask start(MainQueue& queue, MainTask<void> task);

    void cancel() const;
    bool isCancelled() const;

  private:
    struct State {
        std::optional<std::stop_source> source;  // the task's own, once it has begun
        bool cancelled = false;
    };
    static MainTask<void> run(std::shared_ptr<State> state, MainTask<void> task);
    explicit RunningTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace quorvel
