#pragma once
// The work main-actor tasks have sent off the main thread (offMain) that has not ended yet, counted
// over every MainQueue of the process. quorvel-server reads it at its end, so that a database write
// under way when the page closes runs to its end.
#include <cstdint>

namespace quorvel::OffMainWork {

// Begun (MainQueue::beginWork) and not yet ended (MainQueue::endWork). Safe from any thread.
int64_t inFlight();

}  // namespace quorvel::OffMainWork
