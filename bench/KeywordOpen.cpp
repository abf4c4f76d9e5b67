// What one request sends: a keyword opened, from the keyword table and over the overview, through a
// real server session over a copy of a power user's database (PowerUserDatabase.h; QUORVEL_BENCH_DB
// names it). After the open's answer, each change event is followed as the page follows it: it asks
// the views the event names, every view when it names none. Printed: the events, each view sent
// with its bytes, the total against one refresh of every view (the baseline, the page's own at the
// start, asked just before), and the time from the open to the last answer.
// Goal: each view sent at most once for one open, so at most one refresh's bytes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PowerUserModel.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/TransportError.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/ViewRequests.h"
#include "QuorvelModels/Window/ScreenTables.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;

// The views the page asks for on a refresh of the main window: every view but the first-run flow's.
std::vector<std::string> everyView() {
    std::vector<std::string> views;
    for (std::string_view view : ViewRequests::views)
        if (view != "onboarding")
            views.emplace_back(view);
    return views;
}

struct Sent {
    std::vector<std::vector<std::string>> events;      // the views each event named
    std::map<std::string, std::vector<size_t>> views;  // each view's answers, by their bytes
    size_t bytes = 0;
    size_t refreshBytes = 0;  // the baseline: every view asked once
    double lastAnswerMs = 0;
};

class Session {
  public:
    Session(MainQueue& queue, std::shared_ptr<AppModel> model)
        : queue_(queue),
          model_(std::move(model)),
          session_(std::make_shared<ServerSession>(
              model_, std::make_shared<const ServerTables>(ScreenTables::standard()))) {
        QuorvelServer::useOutput([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~Session() { QuorvelServer::useStandardOutput(); }

    ServerSession& session() { return *session_; }

    // One request handled as the request loop does; answers its answer's bytes.
    size_t ask(const std::string& method, const std::string& params = "") {
        std::string line = "{\"id\":" + std::to_string(++id_) + ",\"method\":\"" + method + "\"";
        if (!params.empty())
            line += ",\"params\":" + params;
        line += "}";
        bool done = false;
        auto run = [](ServerSession& session, std::string text, bool& over) -> MainTask<void> {
            co_await session.handle(std::move(text));
            over = true;
        };
        startOnMain(queue_, run(*session_, std::move(line), done));
        queue_.runUntil([&] { return done; }, std::chrono::seconds(120));
        size_t bytes = 0;
        for (auto at = lines_.begin(); at != lines_.end();)
            if (at->starts_with("{\"event\"")) {
                ++at;
            } else {
                bytes += at->size();
                at = lines_.erase(at);
            }
        return bytes;
    }

    // The events written so far, each with the views it names; the lines are taken.
    std::vector<std::vector<std::string>> takeEvents() {
        std::vector<std::vector<std::string>> events;
        for (const std::string& line : lines_) {
            const JSON event = parseJSON(line);
            std::vector<std::string> views;
            if (event.contains("views"))
                for (const JSON& view : event["views"])
                    views.push_back(view.get<std::string>());
            events.push_back(std::move(views));
        }
        lines_.clear();
        return events;
    }

    // The request, then the page's refreshes for the events it brings until no more come.
    Sent follow(const std::string& method, const std::string& params) {
        Sent sent;
        const auto start = std::chrono::steady_clock::now();
        ask(method, params);
        for (;;) {
            queue_.runUntilIdle(std::chrono::seconds(120));
            std::vector<std::vector<std::string>> events = takeEvents();
            if (events.empty())
                break;
            for (const std::vector<std::string>& named : events) {
                sent.events.push_back(named);
                const std::vector<std::string> asked = named.empty() ? everyView() : named;
                for (const std::string& view : asked) {
                    const size_t bytes = ask(view);
                    sent.views[view].push_back(bytes);
                    sent.bytes += bytes;
                }
            }
            sent.lastAnswerMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        return sent;
    }

    // Every view asked once, as the page does at its start; answers the bytes.
    size_t settle() {
        size_t bytes = 0;
        for (const std::string& view : everyView())
            bytes += ask(view);
        queue_.runUntilIdle(std::chrono::seconds(120));
        takeEvents();
        return bytes;
    }

  private:
    MainQueue& queue_;
    std::shared_ptr<AppModel> model_;
    std::shared_ptr<ServerSession> session_;
    std::vector<std::string> lines_;
    int64_t id_ = 0;
};

bool report(const char* label, const Sent& sent) {
    std::printf("\n%s: %zu event(s)", label, sent.events.size());
    for (const std::vector<std::string>& views : sent.events) {
        std::printf(" [");
        for (size_t i = 0; i < views.size(); ++i)
            std::printf("%s%s", i ? " " : "", views[i].c_str());
        std::printf("%s]", views.empty() ? "every view" : "");
    }
    std::printf("\n");
    bool once = true;
    for (const auto& [view, answers] : sent.views) {
        std::printf("  %-14s", view.c_str());
        for (size_t bytes : answers)
            std::printf(" %9zu", bytes);
        std::printf(" bytes%s\n", answers.size() > 1 ? "  <-- sent more than once" : "");
        once = once && answers.size() <= 1;
    }
    size_t views = 0;
    for (const auto& entry : sent.views)
        views += entry.second.size();
    std::printf("  %zu views, %zu bytes; one refresh of every view: %zu bytes (%.3fx); last answer %.0f ms\n",
                views, sent.bytes, sent.refreshBytes,
                sent.refreshBytes ? double(sent.bytes) / double(sent.refreshBytes) : 0.0, sent.lastAnswerMs);
    std::printf("  %s\n", once ? "each view sent at most once" : "A VIEW WAS SENT MORE THAN ONCE");
    return once;
}

}  // namespace

int main() {
    TempFolder home("keldra-bench-open");
    MainQueue queue;
    const std::shared_ptr<AppModel> model = poweruser::modelOverCopy(queue, home.path());
    if (!model)
        return 1;
    Session session(queue, model);
    session.session().watchChanges();
    bool refreshed = false;
    auto first = [](std::shared_ptr<AppModel> m, bool& over) -> MainTask<void> {
        co_await m->refresh();
        over = true;
    };
    startOnMain(queue, first(model, refreshed));
    queue.runUntil([&] { return refreshed; }, std::chrono::seconds(120));
    queue.runUntilIdle(std::chrono::seconds(120));

    const std::vector<Phrase> phrases = model->runtime()->db->phrases();
    const std::string keyword = "{\"id\":" + std::to_string(*phrases.front().id) + "}";
    bool once = true;

    session.follow("openKeywords", "");
    size_t refresh = session.settle();
    Sent fromTable = session.follow("openKeyword", keyword);
    fromTable.refreshBytes = refresh;
    once = report("a keyword opened from the keyword table", fromTable) && once;

    session.follow("back", "");
    session.follow("open", "{\"item\":\"overview\"}");
    refresh = session.settle();
    Sent overOverview = session.follow("openKeyword", keyword);
    overOverview.refreshBytes = refresh;
    once = report("a keyword opened over the overview", overOverview) && once;
    return once ? 0 : 1;
}
