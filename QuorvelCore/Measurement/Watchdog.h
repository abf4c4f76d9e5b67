#pragma once
// A plain thread that calls an action when a delay has passed, unless it was cancelled first. The
// agent arms one around its whole run and ends the process from the action.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace quorvel {

class Watchdog {
  public:
    // How long the agent's run may take: three hours.
    static constexpr double measurementLimit = 10800.0;

    // Starts the thread, named "watchdog", at once. The delay runs on the monotonic clock, so
    // setting the wall clock neither hastens nor holds back the action; a delay of 0 or less (or not
    // a number) fires at once, one too long for the clock never fires. `fire` runs on the watchdog's
    // thread and must not throw. The thread keeps running by itself when the object goes.
    Watchdog(double after, std::function<void()> fire);

    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Once it returns the action is not called, unless it was already running; the thread then ends.
    void cancel();

  private:
    // Shared with the thread, which may outlive the object.
    struct State {
        std::mutex mutex;
        std::condition_variable condition;
        bool cancelled = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace quorvel
