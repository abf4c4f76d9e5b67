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
    std::exception_ptr probeError;  // what a probe threw against its rule, kept until the work ended
    {
        TaskGroup group;
        group.spawn([&] {
            std::optional<bool> reached;
            std::exception_ptr thrown;
            try {
                reached = online();
            } catch (...) {
                // Not left to the group, which would rethrow it over the work's answer.
                thrown = std::current_exception();
            }
            std::lock_guard lock(mutex);
            if (ended && answered)
                return;  // cancelled because the work had its answer: its "no" means nothing
            if (thrown) {
                probeError = thrown;
                return;
            }
            found = reached;
            if (!*reached && !ended)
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
    if (probeError)
        std::rethrow_exception(probeError);
    return false;
}

}  // namespace quorvel::ProbeBeside
