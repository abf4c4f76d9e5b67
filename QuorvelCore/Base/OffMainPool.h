#pragma once
// The threads that run main-actor tasks' work off the main thread (offMain): as many as the cores,
// at least two and at most eight, and a few more only while long work (a measurement, a store
// search) holds some of them (WorkPool.h). Work waits in line, first come first served, while they
// are all busy, so a burst of reads costs a queue, not a thread each.
//
// Work sent here must not wait for other work sent here: what it waits for may still be in line.
// Waiting for the main queue, a thread of its own or the network is fine.
#include <cstddef>
#include <functional>

namespace quorvel::OffMainPool {

// How many threads serve the work, beyond the spares for long work.
size_t threadCount();
// Runs `work` on one of them, after the work sent before it has started. `work` must not throw.
// Safe from any thread.
void post(std::function<void()> work);
// The threads started now (more than threadCount() only while long work runs) and the work waiting
// for one.
size_t threadsStarted();
size_t waiting();

}  // namespace quorvel::OffMainPool
