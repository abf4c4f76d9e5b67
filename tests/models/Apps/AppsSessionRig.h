#pragma once
// The apps page's state inside a server session of the standard tables, over the live application
// model of a private home and its real database. Store requests answer from a ScriptedTransport (404 unless
// scripted), the runtime's waits jump a virtual clock, and the temporary directory is the rig's own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AgentSite.h"
#include "QuorvelModels/Apps/AppsRequests.h"
#include "QuorvelModels/Apps/AppsState.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Window/ScreenTables.h"
#include "support/AppModelRig.h"
#include "support/MainAwait.h"
#include "support/RecordBuilders.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/Values.h"
#include "support/WaitLimit.h"

namespace quorvel::testing {

struct AppsSessionRig : LiveAppModelRig {
    AppsSessionRig()
        : AppsSessionRig(std::make_shared<ScriptedTransport>(),
                         std::make_shared<VirtualSleeper>(testvalues::at("2026-12-19 09:00:00.000"))) {}
    ~AppsSessionRig() { QuorvelServer::useStandardOutput(); }

    std::shared_ptr<VirtualSleeper> sleeper;
    std::shared_ptr<ScriptedTransport> transport;
    std::shared_ptr<ServerSession> session =
        std::make_shared<ServerSession>(model, std::make_shared<ServerTables>(ScreenTables::standard()));
    std::mutex mutex;
    std::vector<std::string> lines;
    int64_t nextID = 1;

    std::filesystem::path temporary() const { return folder.path() / "tmp"; }
    AppsState& state() { return AppsRequests::state(*session); }

    // Saves the app, then refreshes the model so that it is among its followed apps.
    TrackedApp follow(Store store, const std::string& storeID, const std::string& name, bool isMine) {
        TrackedApp app = followApp(db(), store, storeID, name, isMine);
        EXPECT_TRUE(awaitOnMain(queue, handle().refresh()));
        return app;
    }

    // Sends one request and answers its reply line. The tasks it started have not run yet.
    JSON send(const std::string& method, const JSON& params = JSON::object()) {
        return sendTogether({{method, params}}).front();
    }

    // Hands the requests to the session one after the other in one turn of the queue, before any task
    // one of them starts can run (as when the page sends them faster than the work goes), and answers
    // their replies in order.
    std::vector<JSON> sendTogether(const std::vector<std::pair<std::string, JSON>>& requests) {
        size_t before = 0;
        {
            std::lock_guard lock(mutex);
            before = lines.size();
        }
        std::vector<int64_t> ids;
        size_t handled = 0;
        auto body = [](ServerSession& session, std::string text, size_t& handled) -> MainTask<void> {
            co_await session.handle(std::move(text));
            ++handled;
        };
        for (const auto& [method, params] : requests) {
            ids.push_back(nextID++);
            JSON line = {{"id", ids.back()}, {"method", method}};
            if (!params.empty())
                line["params"] = params;
            startOnMain(queue, body(*session, line.dump(), handled));
        }
        if (!queue.runUntil([&] { return handled == requests.size(); }, waitLimit))
            throw std::runtime_error("the requests were not all answered");
        std::vector<JSON> replies;
        std::lock_guard lock(mutex);
        for (size_t index = 0; index < ids.size(); ++index) {
            for (size_t i = before; i < lines.size(); ++i) {
                const JSON reply = JSON::parse(lines[i]);
                if (reply.contains("id") && reply["id"] == ids[index])
                    replies.push_back(reply);
            }
            if (replies.size() != index + 1)
                throw std::runtime_error("no reply to " + requests[index].first);
        }
        return replies;
    }

    // Serves the queue until `done` holds; false when it did not within the limit.
    bool until(const std::function<bool()>& done, std::chrono::seconds limit = waitLimit) {
        return queue.runUntil(done, limit);
    }

  private:
    AppsSessionRig(std::shared_ptr<ScriptedTransport> transport, std::shared_ptr<VirtualSleeper> sleeper)
        : LiveAppModelRig(transport, sleeper, "keldra-apps", AgentSite{BuildKind::release}),
          sleeper(std::move(sleeper)),
          transport(std::move(transport)) {
        QuorvelServer::useOutput([this](std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
};

// The failure text of a reply, or "" for a done reply.
inline std::string failureText(const JSON& reply) {
    return reply.contains("error") ? reply["error"].get<std::string>() : "";
}

inline bool isDone(const JSON& reply) {
    return reply.contains("result") && reply["result"] == JSON::parse(R"({"done":true})");
}

}  // namespace quorvel::testing
