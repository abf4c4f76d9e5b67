#pragma once
// The threads that run main-actor tasks' work off the main thread (offMain): a fixed few for the whole
// process, as many as the cores up to eight and at least two, each started when work finds every
// started one busy and kept for the process's life. Work waits in line, first come first served, while
// they are all busy, so a burst of reads costs a queue, not a thread each.
//
// Work sent here must not wait for other work sent here: with every thread waiting, nothing would
// run what they wait for. Waiting for the main queue, a thread of its own or the network is fine.
#include <cstddef>
#include <functional>

namespace quorvel::OffMainPool {

// How many threads serve the work, at most.
size_t threadCount();
// Runs `work` on one of them, after the work sent before it has started. `work` must not throw.
// Safe from any thread.
void post(std::function<void()> work);
// The threads started so far (never more than threadCount()) and the work waiting for one.
size_t threadsStarted();
size_t waiting();

}  // namespace quorvel::OffMainPool
