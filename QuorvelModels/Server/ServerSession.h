#pragma once
// The one object through which quorvel-server serves the page: the application model, the window's
// view state that lives outside the model (each screen's own, in ScreenStates), the request
// dispatcher and the change watch.
//
// The session is not observable itself: changes to its own fields cause no event. Everything here
// runs on the main actor, except the change handler, which only starts the event task.
//
// The change watch: watchChanges() runs the watched reads under observation tracking. The first later
// change to anything they read starts one event task, which, when the main actor is next free (after
// the tables' pause, if any, and the read of a page just opened without one, for pageLoadWait at
// most, so that an opening and its data give one event), writes {"event":"changed"} and then arms
// the watch again in the same step, so no change is lost, at most one event is pending at a time,
// and the asks the event prompts, handled after that step, find the views the watch made again
// (ViewAnswers).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelModels/Server/ScreenStates.h"

namespace quorvel {

class AppModel;
class SettingsKeys;
class ViewAnswers;
struct ServerRequest;
struct ServerTables;

class ServerSession : public std::enable_shared_from_this<ServerSession> {
  public:
    // Reads the switcher's recent list from the user's preferences and makes the settings model
    // (ServerTables::makeSettingsKeys). Never fails.
    ServerSession(std::shared_ptr<AppModel> model, std::shared_ptr<const ServerTables> tables);
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    AppModel& model() const { return *model_; }
    const std::shared_ptr<AppModel>& modelHandle() const { return model_; }
    const ServerTables& tables() const { return *tables_; }

    // The window state each screen keeps between requests (ScreenStates.h).
    ScreenStates screens;
    // The ids of recently shown products, most recent first.
    std::vector<std::string> recent;
    // The settings page's model: the process's one, made here as the session starts and kept for the
    // life of the process; none when the tables make none. Shared, so that an action of the page that
    // runs on after the session has gone (its input ended) still has it.
    const std::shared_ptr<SettingsKeys> settingsKeys;

    // The last answer text of the views that keep theirs (ViewAnswers.h).
    ViewAnswers& viewAnswers() const { return *viewAnswers_; }

    // Handles one request line and writes its one reply; returns once the reply is written. Long
    // actions go on after it as tasks of their own; an awaited request returns only when its
    // operation has.
    MainTask<void> handle(std::string line);

    // Arms the change watch once.
    void watchChanges();
    // Writes no change event until the session has begun its first line: a server that starts
    // before its page has loaded has no page that read anything yet, and the page's first asks read
    // what the changes made meanwhile. That first line waits for the start's work the tables name
    // (ServerTables::firstLineWaitsFor).
    void holdEventsUntilFirstLine() { eventsHeld_ = true; }
    // How long the change event waits at most for the read of a page just opened.
    static constexpr MainQueue::Duration pageLoadWait = std::chrono::milliseconds(250);

    // The reply forms. An answer that cannot be encoded is replaced by the failure
    // method + ": the answer could not be written", so the page never waits for a line that will not
    // come. The result is taken by value so that a view built for the answer moves into its line.
    void answer(const ServerRequest& request, JSON result);
    // answer() for a result that `write` puts straight into the line (one value), for views too big to
    // build a tree of.
    void answerWritten(const ServerRequest& request, const std::function<void(JSONStream&)>& write);
    // The answer of a result already written as its compact text: {"id":…,"result":…}.
    void answerText(const ServerRequest& request, std::string_view text);
    // The answer whose result is the text the answer `earlier` carried whole: {"id":…,"same":earlier}.
    void answerSame(const ServerRequest& request, int64_t earlier);
    void done(const ServerRequest& request);
    void fail(const ServerRequest& request, std::string_view text);

    // Starts a long action: a main-actor task that nothing keeps, awaits or cancels. Its first step
    // runs only after the current request has been answered and the main actor is free.
    void startAction(MainTask<void> action);

    // "ios", "ipad", "mac", "android"; any other text, other cases included, names no store.
    static std::optional<Store> store(std::string_view text);
    // The media type of an icon file by its first bytes: PNG, JPEG, "RIFF" (taken as WebP), GIF;
    // "application/octet-stream" for anything else.
    static std::string mime(std::string_view bytes);

    // The preferences key of the recent list, and its text: ids joined by line feeds.
    static constexpr std::string_view recentKey = "switcher.recent";
    static std::vector<std::string> recentFrom(const std::optional<std::string>& stored);

  private:
    static MainTask<void> changeEvent(std::weak_ptr<ServerSession> session);

    std::shared_ptr<AppModel> model_;
    std::shared_ptr<const ServerTables> tables_;
    std::shared_ptr<ViewAnswers> viewAnswers_;
    bool eventsHeld_ = false;
};

}  // namespace quorvel
