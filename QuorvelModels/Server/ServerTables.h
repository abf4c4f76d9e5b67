#pragma once
// Everything a session serves: the request methods, the watched reads, and the pause of the change
// event. standard() is quorvel-server's: each group of requests and each screen adds itself there
// with one line, its rows written as a RequestTable (RequestTable.h).
#include <functional>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelModels/Server/ServerMethods.h"
#include "QuorvelModels/Server/WatchedReads.h"

namespace quorvel {

class ServerSession;

struct ServerTables {
    ServerMethods methods;
    WatchedReads reads;
    // How long the change event waits before it is written, asked once per event; no wait when
    // unset.
    std::function<MainQueue::Duration(ServerSession&)> eventDelay;

    static ServerTables standard();
};

}  // namespace quorvel
