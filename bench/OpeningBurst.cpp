// A burst of keyword openings: the keyword page read of 3,000 keywords sent off the main queue at once,
// over a copy of a power user's database (PowerUserDatabase.h; QUORVEL_BENCH_DB names it), with the
// server's malloc arenas. Printed: the most threads the process ran at once, against those it ran
// before the burst (the baseline); its peak memory before and after; and whether every answer is the
// one the same read gives alone. Goal: no more threads than the pool's (OffMainPool.h) beside the
// baseline's, the same answers.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "PowerUserModel.h"
#include "ProcessStatus.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OffMainPool.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/ReadModels/ReadModels+Keyword.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;

constexpr int burst = 3000;

int threadsNow() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return 0;
}

struct Opening {
    const QuorvelDatabase* db;
    const TrackedApp* app;
    int64_t phraseID;
    Day today;
};

// The page's read of one keyword, as text to compare: its series and current reading.
std::string summary(const KeywordDetailModel& model) {
    std::string text = std::to_string(model.series.size()) + "|" + std::to_string(model.serp.size());
    for (const SeriesPoint& point : model.series)
        text += point.status ? "+" : ".";
    if (model.current)
        text += "|now";
    if (model.experiment)
        text += "|experiment " + std::to_string(model.experiment->phrases.size());
    return text;
}

MainTask<void> open(Opening opening, std::string& answer, int& done) {
    const Opening* shared = &opening;
    answer = co_await offMain([shared] {
        return summary(ReadModels::keyword(*shared->db, *shared->app, shared->phraseID, 30, shared->today,
                                           Calendar::utc()));
    });
    ++done;
}

}  // namespace

int main() {
    QuorvelServer::setUpMalloc();
    TempFolder home("keldra-bench-burst");
    MainQueue queue;
    const std::shared_ptr<AppModel> model = poweruser::modelOverCopy(queue, home.path());
    if (!model)
        return 1;
    const QuorvelDatabase& db = *runtimeOf(*model)->db;
    const Day today = runtimeOf(*model)->today();
    const std::vector<TrackedApp> apps = db.apps();
    const TrackedApp& app = apps.front();
    std::vector<int64_t> ids;
    for (const TrackingRow& row : db.trackings(*app.id))
        ids.push_back(*row.phrase.id);
    if (ids.empty())
        return 1;

    // Alone, one after another, on this thread: the answers to compare with.
    std::vector<std::string> alone(burst);
    for (int i = 0; i < burst; ++i)
        alone[static_cast<size_t>(i)] = summary(ReadModels::keyword(
            db, app, ids[static_cast<size_t>(i) % ids.size()], 30, today, Calendar::utc()));
    const int before = threadsNow();
    const double peakBefore = statusMB("VmHWM:");

    std::atomic<bool> sampling = true;
    std::atomic<int> most = before;
    std::thread sampler([&] {
        while (sampling) {
            most = std::max(most.load(), threadsNow());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<std::string> answers(burst);
    int done = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < burst; ++i)
        startOnMain(queue, open(Opening{&db, &app, ids[static_cast<size_t>(i) % ids.size()], today},
                                answers[static_cast<size_t>(i)], done));
    queue.runUntil([&] { return done == burst; }, std::chrono::seconds(600));
    const double took =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    sampling = false;
    sampler.join();

    const bool same = answers == alone;
    // The sampler is one of the threads counted during the burst.
    const int during = most.load() - 1;
    std::printf(
        "%d keyword page reads at once: %.0f ms; threads at most %d, before the burst %d (%.2fx); "
        "the pool has %zu, started %zu\n",
        burst, took, during, before, before > 0 ? double(during) / double(before) : 0.0,
        OffMainPool::threadCount(), OffMainPool::threadsStarted());
    std::printf("peak memory %.1f MB before the burst, %.1f MB after it\n", peakBefore, statusMB("VmHWM:"));
    std::printf("%s\n", same ? "every answer is the one the read gives alone" : "AN ANSWER DIFFERS");
    const bool bounded = during <= before + static_cast<int>(OffMainPool::threadCount());
    std::printf("%s\n", bounded ? "threads within the pool's" : "MORE THREADS THAN THE POOL'S");
    return same && bounded ? 0 : 1;
}
