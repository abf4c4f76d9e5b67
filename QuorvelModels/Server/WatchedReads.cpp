/*
 * Holds one optional read for each slot and runs the filled ones in slot order.
 */
#include "QuorvelModels/Server/WatchedReads.h"

namespace quorvel {

void WatchedReads::set(WatchedRead slot, Read read) {
    reads_[static_cast<size_t>(slot)] = std::move(read);
}

void WatchedReads::runAll(ServerSession& session) const {
    for (const Read& read : reads_)
        if (read)
            read(session);
}

// A replacement counts only where the slot itself is filled: an empty slot is skipped even when
// `instead` has a read for it.
void WatchedReads::runAll(ServerSession& session, const std::array<Read, watchedReadCount>& instead) const {
    for (size_t slot = 0; slot < watchedReadCount; ++slot)
        if (reads_[slot])
            (instead[slot] ? instead[slot] : reads_[slot])(session);
}

}  // namespace quorvel
