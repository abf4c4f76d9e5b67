#pragma once
// The table of request methods: each name, compared exactly and case-sensitively, selects one
// handler. A group of requests adds its rows with add() (answered inside the call) or addAwaited()
// (a main-actor task the request loop waits for before it takes the next line); the dispatcher
// itself never changes when a group is added.
//
// A handler reads its parameters, acts and writes exactly one reply through the session (answer,
// done or fail). A long action is a direct handler that starts its task (ServerSession::startAction)
// and answers done.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "QuorvelCore/Base/MainTask.h"

namespace quorvel {

class ServerSession;
struct ServerRequest;

class ServerMethods {
  public:
    using Direct = std::function<void(ServerSession&, const ServerRequest&)>;
    using Awaited = std::function<MainTask<void>(ServerSession&, const ServerRequest&)>;

    struct Entry {
        Direct direct;    // set for a handler answered inside the call
        Awaited awaited;  // set for one the request loop waits for
    };

    // A name added twice keeps the last handler.
    void add(std::string name, Direct handler);
    void addAwaited(std::string name, Awaited handler);

    // The entry of exactly that name, or null.
    const Entry* find(const std::string& name) const;

  private:
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace quorvel
