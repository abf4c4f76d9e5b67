#include "QuorvelCore/Web/ProbeBeside.h"

#include <exception>
#include <mutex>
#include <optional>

#include "QuorvelCore/Base/Concurrency.h"

namespace quorvel::ProbeBeside {

bool offline(const std::function<bool()>& online, const std::function<bool()>& work) {
    if (!online) {
        (void)work();
        return false;
    }
    std::mutex mutex;
    std::optional<bool> found;  // the probe's answer, once it came
    bool ended = false;         // the work ended
    bool answered = false;
    std::exception_ptr error;
    {
        TaskGroup group;
        group.spawn([&] {
            const bool reached = online();
            std::lock_guard lock(mutex);
            if (ended && answered)
                return;  // cancelled because the work had its answer: its "no" means nothing
            found = reached;
            if (!reached && !ended)
                group.cancelAll();
        });
        group.spawn([&] {
            bool got = false;
            std::exception_ptr thrown;
            try {
                got = work();
            } catch (...) {
                // Kept for the caller, a cancellation among them: only the end below tells whose it was.
                thrown = std::current_exception();
            }
            std::lock_guard lock(mutex);
            ended = true;
            answered = got && !thrown;
            error = thrown;
            if (answered && !found)
                group.cancelAll();
        });
        group.wait();
    }
    Task::checkCancellation();
    if (answered)
        return false;
    if (found && !*found)
        return true;
    if (error)
        std::rethrow_exception(error);
    return false;
}

}  // namespace quorvel::ProbeBeside
