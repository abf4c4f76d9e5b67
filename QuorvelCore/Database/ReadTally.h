#pragma once
// How many reads (read transactions of SQLitePool::read, on a file or in memory) the process has
// begun, for the tests and figures that count what a step reads. Safe from any thread.
#include <cstdint>

namespace quorvel::ReadTally {

uint64_t begun();
// Called by the pool as each read begins.
void count();

}  // namespace quorvel::ReadTally
