/*
 * Keeps one process-wide count in a relaxed atomic, which orders no other memory between threads.
 */
#include "QuorvelCore/Database/ReadTally.h"

#include <atomic>

namespace quorvel::ReadTally {

namespace {
std::atomic<uint64_t> tally{0};
}

uint64_t begun() {
    return tally.load(std::memory_order_relaxed);
}

void count() {
    tally.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace quorvel::ReadTally
