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

}  // namespace quorvel
