#pragma once
// A server session in the test's own process: a main queue the test serves, an application model
// without a database (or with one in a temporary data folder), tables the test fills, and every line
// the session writes kept in order. Every parameter a request reads is held to what its row names,
// and no database statement may run on the main thread while the test serves its queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AgentSite.h"
#include "QuorvelModels/AppModel/RuntimeOpener.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/RequestShape.h"
#include "QuorvelModels/Server/ServerRequest.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Window/ScreenTables.h"
#include "support/LiveRuntimeOpener.h"
#include "support/MainAwait.h"
#include "support/MainThreadStatements.h"
#include "support/ModelHandle.h"
#include "support/WaitLimit.h"

namespace quorvel::testing {

class ServerRig {
  public:
    ServerRig() {
        QuorvelServer::useOutput([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~ServerRig() { QuorvelServer::useStandardOutput(); }

    MainThreadFree mainThreadFree;
    MainQueue queue;
    std::shared_ptr<ServerTables> tables = std::make_shared<ServerTables>(ScreenTables::standard());
    std::shared_ptr<AppModel> model;
    std::shared_ptr<ServerSession> session;
    // The model's members the tests set and read (after start()).
    ModelHandle handle() const { return ModelHandle(*model); }

    // Makes the model (whose database cannot be opened) and the session over the tables as they
    // are now; `site` is where the model installs the agent's units from.
    void start(
        const RuntimeOpener& open = []() -> Runtime { throw std::runtime_error("no database in this test"); },
        AgentSite site = {}) {
        model = makeAppModel(queue, open, std::move(site));
        session = std::make_shared<ServerSession>(model, tables);
    }

    // Makes the model over the live data folder of the environment (a test points it at a temporary
    // one), its store requests answered by `transport` (the real one when none) and its waits jumping
    // `clock`.
    void startLive(std::shared_ptr<HTTPTransport> transport, std::shared_ptr<Sleeper> clock,
                   AgentSite site = {}) {
        start(liveRuntimeOpener(std::move(transport), std::move(clock)), std::move(site));
    }

    // Hands the line to the session as the request loop does, and serves the queue until it has
    // been handled. Its answer's result is held as the page holds it, for a later same answer.
    void handle(const std::string& line) {
        const ParamReads noted;
        const size_t before = lines().size();
        bool handled = false;
        auto body = [](ServerSession& session, std::string line, bool& handled) -> MainTask<void> {
            co_await session.handle(std::move(line));
            handled = true;
        };
        startOnMain(queue, body(*session, line, handled));
        queue.runUntil([&] { return handled; }, waitLimit);
        heldToRows(noted);
        hold(line, before);
    }

    // Each parameter read is one its method's row names, as that kind (a number read as a whole one
    // or not): the list of served requests the page's request map is checked against is written
    // from the rows. A method a test adds without a row names nothing and is not held.
    void heldToRows(const ParamReads& noted) const {
        const auto numeric = [](ParamKind kind) {
            return kind == ParamKind::integer || kind == ParamKind::number;
        };
        for (const ParamReads::Read& read : noted.reads()) {
            const ServerMethods::Entry* entry = tables->methods.find(read.method);
            if (!entry || !entry->shape)
                continue;
            const bool named = std::ranges::any_of(entry->shape->params, [&](const ParamField& field) {
                return field.name == read.name &&
                       (field.kind == read.kind || (numeric(field.kind) && numeric(read.kind)));
            });
            EXPECT_TRUE(named)
                << read.method << " reads \"" << read.name << "\" as " << paramKindName(read.kind)
                << ", which its row does not name (RequestTable.h: alsoReads, Params::checked)";
        }
    }

    // Serves the queue until pending tasks and events have had their turn.
    void serve() { settleOnMain(queue); }
    // Serves the queue until `done` holds, as for an event that waits for a real pause.
    bool serveUntil(const std::function<bool()>& done) { return queue.runUntil(done, waitLimit); }

    // The session's one answer to the line, without its id; a same answer as the page takes it, the
    // result it names.
    JSON answer(const std::string& line) {
        clear();
        handle(line);
        const std::vector<JSON> written = messages();
        EXPECT_EQ(written.size(), 1u);
        if (written.empty())
            return JSON();
        JSON message = written[0];
        if (message.contains("same"))
            message = JSON{{"id", message["id"]}, {"result", resolved_}};
        message.erase("id");
        return message;
    }
    std::vector<std::string> lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    // The written lines as JSON, line feeds removed.
    std::vector<JSON> messages() {
        std::vector<JSON> parsed;
        for (const std::string& line : lines())
            parsed.push_back(parseJSON(std::string_view(line).substr(0, line.size() - 1)));
        return parsed;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

  private:
    // As the page's bridge: the last answer of each method whose result came whole and was not null,
    // and the result a same answer names, which must be the one held.
    void hold(const std::string& line, size_t before) {
        const std::optional<ServerRequest> request = ServerRequest::decode(line);
        if (!request)
            return;
        const std::vector<JSON> written = messages();
        for (size_t i = before; i < written.size(); ++i) {
            const JSON& message = written[i];
            if (!message.is_object() || !message.contains("id") || message["id"] != request->id)
                continue;
            if (message.contains("same")) {
                const auto found = held_.find(request->method);
                EXPECT_TRUE(found != held_.end() && message["same"] == found->second.first)
                    << request->method << ": " << message << " names no answer held";
                resolved_ = found != held_.end() ? found->second.second : JSON();
            } else if (message.contains("result") && !message["result"].is_null()) {
                held_[request->method] = {request->id, message["result"]};
            }
        }
    }

    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::map<std::string, std::pair<int64_t, JSON>> held_;
    JSON resolved_;
};

}  // namespace quorvel::testing
