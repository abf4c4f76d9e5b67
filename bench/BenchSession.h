#pragma once
// A server session over a model, in the benchmark's own process: each request is handled as the
// request loop handles it, one at a time, and the lines the session writes are kept here instead of
// going to the standard output.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Window/ScreenTables.h"

namespace quorvel {
class AppModel;
}  // namespace quorvel

namespace quorvel::bench {

class BenchSession {
  public:
    // `patience`: how long one request may take before the benchmark goes on without its answer.
    BenchSession(MainQueue& queue, std::shared_ptr<AppModel> model, std::chrono::seconds patience)
        : queue_(queue),
          model_(std::move(model)),
          session_(std::make_shared<ServerSession>(
              model_, std::make_shared<const ServerTables>(ScreenTables::standard()))),
          patience_(patience) {
        QuorvelServer::useOutput([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~BenchSession() { QuorvelServer::useStandardOutput(); }
    BenchSession(const BenchSession&) = delete;
    BenchSession& operator=(const BenchSession&) = delete;

    ServerSession& session() { return *session_; }
    MainQueue& queue() { return queue_; }
    // The lines written and not taken by `ask`: the change events.
    std::vector<std::string>& lines() { return lines_; }

    // One request; answers its answer line (empty when none came), leaving the events among the lines.
    std::string ask(const std::string& method, const std::string& params = "") {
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
        queue_.runUntil([&] { return done; }, patience_);
        std::string answer;
        for (auto at = lines_.begin(); at != lines_.end();)
            if (at->starts_with("{\"event\"")) {
                ++at;
            } else {
                answer = std::move(*at);
                at = lines_.erase(at);
            }
        return answer;
    }

  private:
    MainQueue& queue_;
    std::shared_ptr<AppModel> model_;
    std::shared_ptr<ServerSession> session_;
    std::chrono::seconds patience_;
    std::vector<std::string> lines_;
    int64_t id_ = 0;
};

}  // namespace quorvel::bench
