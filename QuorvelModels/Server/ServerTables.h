#pragma once
// Everything a session serves: the request methods, the watched reads, the pause of the change
// event and what the screens add to the server's own steps. quorvel-server's tables are
// ScreenTables::standard() (Window/ScreenTables.h): each group of requests and each screen adds
// itself there with one line, its rows written as a RequestTable (RequestTable.h).
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/Server/ServerMethods.h"
#include "QuorvelModels/Server/WatchedReads.h"

namespace quorvel {

class AppModel;
struct Runtime;
class ServerSession;
class SettingsKeys;

struct ServerTables {
    ServerMethods methods;
    WatchedReads reads;
    // How long the change event waits before it is written, asked once per event; no wait when
    // unset.
    std::function<MainQueue::Duration(ServerSession&)> eventDelay;
    // The start's work the page's first line waits for (ServerSession::holdEventsUntilFirstLine),
    // for `limit` at most: whether it is under way, and a call for when it has ended. No wait while
    // `underWay` is unset.
    struct StartWork {
        std::function<bool(ServerSession&)> underWay;
        std::function<void(ServerSession&, std::function<void()>)> afterIt;
        MainQueue::Duration limit = std::chrono::milliseconds(150);
    };
    StartWork firstLineWaitsFor;
    // The database's data mark as of the last refresh, which every kept view's text depends on
    // (ViewAnswers::commonKey); none when unset.
    std::function<std::optional<std::string>(const ServerSession&)> dataMark;
    // The live server's step before the model's launch, when set (QuorvelServer::run).
    std::function<MainTask<void>(AppModel&)> beforeLaunch;
    // Makes the server's application model, over the runtime the opener gives, with the screen
    // models it drives (QuorvelServer::run); a bare one when unset.
    std::function<std::shared_ptr<AppModel>(MainQueue&, const std::function<Runtime()>&)> makeModel;
    // Makes the settings page's model, which the session makes once as it starts and keeps for the
    // life of the process (ServerSession::settingsKeys); none when unset.
    std::function<std::shared_ptr<SettingsKeys>(MainQueue&)> makeSettingsKeys;
};

}  // namespace quorvel
