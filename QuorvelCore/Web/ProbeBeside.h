#pragma once
// Work a user waits for, with the connectivity probe asked beside its first requests rather than before
// them: online, the work is never held up by the probe (up to its time-out on a lossy network);
// offline, the user is told as soon as the probe knows, not once every request of the work has failed
// in turn after its retries.
#include <functional>

namespace quorvel::ProbeBeside {

// Runs `work` and `online` side by side, each on a thread of its own under the caller's task-local
// values and cancellation. `work` answers whether the outside answered it; `online` (the probe, which
// must not throw) whether the machine can reach the internet. Once the work has its answer, the probe
// still under way is cancelled; once the probe finds no network, the work still under way is cancelled
// and waited for.
//
// True when the machine is offline: the probe found no network and the work got no answer (whatever
// it threw is then dropped). Otherwise false, or what the work threw, rethrown. Once the work has its
// answer it stands, even over a probe that throws; a probe's throw comes through only when the work
// got no answer and threw nothing. An empty `online` runs the work alone. Throws CancellationError
// when the calling task was cancelled.
bool offline(const std::function<bool()>& online, const std::function<bool()>& work);

}  // namespace quorvel::ProbeBeside
