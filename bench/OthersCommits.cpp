// Another program committing to the file under the server (an agent measuring, keldra-mcp adding):
// the window's model and a server session over a copy of a power user's database (QUORVEL_BENCH_DB;
// `powerdb.py` makes one of 15,000 trackings, `--keywords 2000` one of 100,000), every view the page
// asks at its start asked once, then another connection commits one row every 5 s (one final moved
// by a place, up then back) for QUORVEL_BENCH_SECONDS (120 unless set). Timed twice in this process,
// each over a copy of its own: first with the timer as it was, a look every 2 s that refreshed for
// every commit it found, then with the server's own timer (QuorvelServer::refreshForever).
//
// Printed: this process's processor (user and system) over each run, a minute's worth, and the
// memory's peak (VmHWM, reset before each run) and what is resident at its end; then now against
// before, and how far into each run the resident memory was highest (read every 20 ms). Goals: at most 3 s of
// processor a minute on 15,000 trackings, and within 400 MB at 100,000.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "PowerUserModel.h"
#include "ProcessStatus.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Database/DataVersion.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AppModel+TimedRefresh.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "bench/BenchSession.h"
#include "support/ModelHandle.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;
using namespace std::chrono_literals;

constexpr double processorGoalSecondsAMinute = 3;
constexpr double memoryGoalMB = 400;

double processorSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    ::getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// VmHWM starts again from what is resident now.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool await(MainQueue& queue, MainTask<void> task) {
    bool done = false;
    auto wrapper = [](MainTask<void> inner, bool& out) -> MainTask<void> {
        co_await std::move(inner);
        out = true;
    };
    startOnMain(queue, wrapper(std::move(task), done));
    return queue.runUntil([&] { return done; }, std::chrono::seconds(600));
}

// The timer as it was: a look every 2 s that refreshed for every commit it found, the next look
// waiting three times as long as the refresh took.
MainTask<void> refreshForEveryCommit(std::shared_ptr<AppModel> model, std::shared_ptr<DataVersion> version) {
    MainQueue::Duration pause = QuorvelServer::lookPause;
    for (;;) {
        co_await sleepOnMain(pause);
        pause = QuorvelServer::lookPause;
        const MainQueue::Duration began = MainQueue::now();
        DataVersion* const looked = version.get();  // the frame holds it
        if (!co_await offMain([looked] { return looked->moved(); }))
            continue;
        co_await offMain([looked] { looked->mark(); });  // as the refresh marks what it reads
        co_await refreshOf(*model);
        pause = std::max<MainQueue::Duration>(QuorvelServer::lookPause, 3 * (MainQueue::now() - began));
    }
}

// The model's clock goes with this process's: the timer's pauses are counted on it.
MainTask<void> clockFollows(std::shared_ptr<VirtualSleeper> clock) {
    MainQueue::Duration last = MainQueue::now();
    for (;;) {
        co_await sleepOnMain(500ms);
        const MainQueue::Duration now = MainQueue::now();
        clock->advance(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

struct Figures {
    double processor = 0;
    double peakMB = 0;
    double residentMB = 0;
    int commits = 0;
    size_t trackings = 0;
    double peakAt = 0;  // seconds into the run
};

// The moment the resident memory is highest, read every 20 ms on a thread of its own, whose
// processor is left out of the run's.
class PeakMoment {
  public:
    PeakMoment()
        : began_(std::chrono::steady_clock::now()), reading_([this] {
              while (!over_) {
                  const double resident = statusMB("VmRSS:");
                  if (resident > highest_) {
                      highest_ = resident;
                      at_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began_).count();
                  }
                  std::this_thread::sleep_for(20ms);
              }
              processor_ = processorSeconds(RUSAGE_THREAD);
          }) {}
    ~PeakMoment() { end(); }
    PeakMoment(const PeakMoment&) = delete;
    PeakMoment& operator=(const PeakMoment&) = delete;

    void end() {
        over_ = true;
        if (reading_.joinable())
            reading_.join();
    }
    // After end().
    double at() const { return at_; }
    double processor() const { return processor_; }

  private:
    std::chrono::steady_clock::time_point began_;
    std::atomic<bool> over_ = false;
    double highest_ = 0;
    double at_ = 0;
    double processor_ = 0;
    std::thread reading_;
};

Figures run(bool asBefore, double seconds) {
    TempFolder home(asBefore ? "keldra-bench-commits-before" : "keldra-bench-commits-now");
    Figures figures;
    MainQueue queue;
    std::shared_ptr<VirtualSleeper> clock;
    std::shared_ptr<AppModel> model = poweruser::modelOverCopy(queue, home.path(), clock);
    if (!model)
        std::exit(1);
    bench::BenchSession session(queue, model, 600s);
    session.session().watchChanges();
    if (!await(queue, refreshOf(*model))) {
        std::fprintf(stderr, "the first refresh did not end\n");
        std::exit(1);
    }
    for (const char* view : {"root", "sidebar", "toolbar", "notices", "overview"})
        session.ask(view);
    queue.runUntilIdle(std::chrono::seconds(120));
    const std::shared_ptr<QuorvelDatabase> db = testing::ModelHandle(model).runtime()->db;
    figures.trackings = db->trackings().size();

    // Another program: its own connection, one commit every 5 s.
    const std::filesystem::path file = home.path() / "data" / "quorvel.sqlite";
    std::atomic<bool> stop = false;
    std::atomic<int> commits = 0;
    std::thread other([&] {
        const std::shared_ptr<QuorvelDatabase> theirs = QuorvelDatabase::open(file, 60);
        const int64_t row = *theirs->read([](SQLiteConnection& connection) {
            return connection.scalar<int64_t>("SELECT MAX(rowid) FROM observation WHERE sample = -1");
        });
        for (int turn = 0; !stop; ++turn) {
            for (int tenth = 0; tenth < 50 && !stop; ++tenth)
                std::this_thread::sleep_for(100ms);
            if (stop)
                break;
            theirs->write([&](SQLiteConnection& connection) {
                connection.execute("UPDATE observation SET rank = rank + ? WHERE rowid = ?",
                                   turn % 2 ? -1 : 1, row);
            });
            ++commits;
        }
    });

    Linux::giveBackFreedMemory();
    resetPeak();
    startOnMain(queue, clockFollows(clock));
    if (asBefore)
        startOnMain(queue, refreshForEveryCommit(model, std::make_shared<DataVersion>(db)));
    else
        startOnMain(queue, QuorvelServer::refreshForever(model, /*refreshFirst=*/false));
    const double processorBefore = processorSeconds();
    PeakMoment peak;
    queue.runUntil([] { return false; },
                   std::chrono::duration_cast<MainQueue::Duration>(std::chrono::duration<double>(seconds)));
    peak.end();
    figures.processor = processorSeconds() - processorBefore - peak.processor();
    figures.peakMB = statusMB("VmHWM:");
    figures.residentMB = statusMB("VmRSS:");
    figures.peakAt = peak.at();
    stop = true;
    other.join();
    figures.commits = commits;
    return figures;
}

}  // namespace

int main() {
    // The server's own malloc settings, before any thread is made: its memory is what is measured.
    QuorvelServer::setUpMalloc();
    const char* given = std::getenv("QUORVEL_BENCH_SECONDS");
    const double seconds = given ? std::atof(given) : 120;
    const Figures before = run(/*asBefore=*/true, seconds);
    Linux::giveBackFreedMemory();
    const Figures now = run(/*asBefore=*/false, seconds);

    const double minutes = seconds / 60;
    std::printf("%zu trackings; another connection commits one row every 5 s for %.0f s\n", now.trackings,
                seconds);
    std::printf("%-36s %10s %12s %10s %14s %8s\n", "", "processor", "a minute", "peak", "resident at end",
                "commits");
    for (const auto& [label, f] : {std::pair{"before: a refresh for every commit", &before},
                                   std::pair{"now: commits read together", &now}})
        std::printf("%-36s %9.1fs %11.2fs %7.1f MB %11.1f MB %8d\n", label, f->processor,
                    f->processor / minutes, f->peakMB, f->residentMB, f->commits);
    std::printf("resident highest %.1f s into the run before, %.1f s now\n", before.peakAt, now.peakAt);
    const double aMinute = now.processor / minutes;
    std::printf("now/before: processor %.2fx, peak %.2fx, resident %.2fx\n", now.processor / before.processor,
                now.peakMB / before.peakMB, now.residentMB / before.residentMB);
    std::printf(
        "goals: at most %.0f s a minute (15,000 trackings): %s; within %.0f MB (100,000 trackings): %s\n",
        processorGoalSecondsAMinute, aMinute <= processorGoalSecondsAMinute ? "ok" : "OVER", memoryGoalMB,
        now.peakMB <= memoryGoalMB ? "ok" : "OVER");
    return 0;
}
