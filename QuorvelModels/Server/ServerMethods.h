#pragma once
// The table of request methods: each name, compared exactly and case-sensitively, selects one
// handler. Groups of requests write their rows through RequestTable (RequestTable.h), which reads
// the parameters and writes the standard failures; add() and addAwaited() are what it adds with: a
// handler answered inside the call, or a main-actor task the request loop waits for before it takes
// the next line. The dispatcher itself never changes when a group is added.
//
// A handler writes exactly one reply through the session (answer, done or fail). A long action is a
// direct handler that starts its task (ServerSession::startAction) and answers done.
//
// A row of a RequestTable adds its shape too (what it reads and how it answers), from which the list
// of served requests is written (RequestList.h); a handler added here directly has none.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/Server/RequestShape.h"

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
        std::optional<RequestShape> shape;
    };

    // Throws std::logic_error for a name that is in the table already: each name has one handler.
    void add(std::string name, Direct handler, std::optional<RequestShape> shape = std::nullopt);
    void addAwaited(std::string name, Awaited handler, std::optional<RequestShape> shape = std::nullopt);

    // The entry of exactly that name, or null.
    const Entry* find(const std::string& name) const;
    // Every name, in no particular order.
    std::vector<std::string> names() const;

  private:
    void insert(std::string name, Entry entry);

    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace quorvel
