// The server's memory and the keywords page's opening on a large database (QUORVEL_BENCH_DB names it,
// as PowerUserModel.h reads it; `powerdb.py … --keywords 2000` makes one of about 100,000 trackings):
// a server session over a copy of it, started as the program starts (its first refresh, with the
// start's reads beside it: the to-do report, then the pages read ahead), then the keywords page opened
// as the page opens it: "openKeywords", then the views the change events name.
//
// Printed: the time from the start to the keywords view's answer and from "openKeywords" to it,
// against one read of every tracking of the database in this process (the least the page reads),
// and the process's peak resident memory against its size once the database was opened; and what it
// keeps resident once the start's work has ended.
// Goals: the server under 500 MB at its peak, the keywords page open within 1 s.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSession.h"
#include "PowerUserModel.h"
#include "ProcessStatus.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/ViewRequests.h"
#include "QuorvelModels/Window/ScreenTables.h"
#include "support/ModelHandle.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Session : public bench::BenchSession {
  public:
    Session(MainQueue& queue, std::shared_ptr<AppModel> model)
        : BenchSession(queue, std::move(model), std::chrono::seconds(300)) {
        session().watchChanges();
    }

    // The keywords view asked for the rows the page draws at its top, then again after each change
    // event, until it lists rows.
    size_t keywordRows() {
        for (;;) {
            const JSON answer =
                parseJSON(ask("keywords", R"({"rowsFrom":0,"rowsTo":160,"gridFrom":0,"gridTo":100})"));
            const JSON& result = answer["result"];
            if (result.is_object() && result.contains("rows") && !result["rows"].empty())
                return result["rows"].size();
            if (!waitForEvent())
                return 0;
        }
    }

  private:
    bool waitForEvent() {
        const auto seen = [this] {
            for (const std::string& line : lines())
                if (line.starts_with("{\"event\""))
                    return true;
            return false;
        };
        queue().runUntil(seen, std::chrono::seconds(300));
        const bool came = seen();
        lines().clear();
        return came;
    }
};

}  // namespace

int main() {
    // As the server program sets malloc up at its start (QuorvelServer::main): without it, the threads'
    // own arenas keep what their reads freed and the peak measured is not the server's.
    QuorvelServer::setUpMalloc();
    TempFolder home("keldra-bench-keywords-page");
    MainQueue queue;
    const std::shared_ptr<AppModel> model = poweruser::modelOverCopy(queue, home.path());
    if (!model)
        return 1;
    const testing::ModelHandle handle(model);
    const double openedMB = statusMB("VmHWM:");

    // The baseline: every tracking read once, and let go.
    const auto read = Clock::now();
    const size_t trackings = handle.runtime()->db->trackings().size();
    const double readMs = millisSince(read);

    const auto start = Clock::now();
    Session session(queue, model);
    bool refreshed = false;
    auto first = [](std::shared_ptr<AppModel> m, bool& over) -> MainTask<void> {
        co_await testing::ModelHandle(m).refreshAtStart();
        over = true;
    };
    startOnMain(queue, first(model, refreshed));
    session.ask("hello");
    session.ask("openKeywords");
    const size_t rows = session.keywordRows();
    const double startMs = millisSince(start);
    const double pageMB = statusMB("VmHWM:");
    queue.runUntil([&] { return refreshed; }, std::chrono::seconds(300));
    queue.runUntilIdle(std::chrono::seconds(300));
    const double refreshedMB = statusMB("VmHWM:");
    const double keptMB = statusMB("VmRSS:");

    // Opened again from another page once the start's work is done.
    session.ask("open", "{\"item\":\"overview\"}");
    queue.runUntilIdle(std::chrono::seconds(300));
    const auto open = Clock::now();
    session.ask("openKeywords");
    const size_t again = session.keywordRows();
    const double openMs = millisSince(open);
    queue.runUntilIdle(std::chrono::seconds(300));
    const double peakMB = statusMB("VmHWM:");

    std::printf("%zu trackings; every one read in %.0f ms; %.1f MB resident with the database open\n",
                trackings, readMs, openedMB);
    std::printf(
        "keywords page at the start: %zu rows in %.0f ms (%.1fx one read of the trackings; goal 1 s: %s)\n",
        rows, startMs, startMs / readMs, startMs <= 1000 ? "ok" : "OVER");
    std::printf("keywords page opened again: %zu rows in %.0f ms (%.1fx; goal 1 s: %s)\n", again, openMs,
                openMs / readMs, openMs <= 1000 ? "ok" : "OVER");
    std::printf(
        "peak with the page shown %.1f MB, once the start's refresh ended %.1f MB; resident then %.1f MB\n",
        pageMB, refreshedMB, keptMB);
    std::printf("server peak %.1f MB (%.1fx the opened database's; goal under 500: %s)\n", peakMB,
                peakMB / openedMB, peakMB < 500 ? "ok" : "OVER");
    return rows > 0 && again > 0 ? 0 : 1;
}
