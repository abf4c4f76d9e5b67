// The server program's own start on a large database (QUORVEL_BENCH_DB; `powerdb.py … --keywords 2000`
// makes one of about 100,000 trackings): the built quorvel-server over a copy of it, sent hello and then
// what the page asks as it starts (the chrome and the overview, again at each change event until the
// overview lists rows), while the start's refresh and its to-do report run beside the overview's read as
// the program runs them. Its memory is the server process's own (/proc/<pid>/status).
//
// Printed: the time from hello to the overview's answer with rows, against one read of every tracking
// of the database in this process; the server's peak (VmHWM) when the overview came and once the
// start's work has settled, and what it keeps resident then, against the peak of the same program's
// start on an empty data folder.
// Goals: the server under 400 MB at its peak, the overview within 1 s of hello.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

constexpr double peakGoalMB = 400;
constexpr double overviewGoalMs = 1000;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A line of the process's /proc status ("VmHWM:", "VmRSS:") in MB; 0 when it is not there.
double statusMB(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

// Waits until the copy is written out. A user's database lies on the disk when the program starts;
// the gigabytes of a fresh copy would otherwise still be writing back while the start reads, and a
// read the page cache misses would queue behind them.
void settleOnDisk(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0)
        std::fprintf(stderr, "could not write out the copy %s\n", file.c_str());
    if (descriptor >= 0)
        ::close(descriptor);
}

// A home for one server: its data folder (with the database copied in, if one is given), the
// stand-in systemctl the start's agent install calls, and the environment the window gives it.
struct Home {
    TempFolder folder;
    std::map<std::string, std::string> environment;

    Home(const char* name, const std::optional<std::filesystem::path>& database) : folder(name) {
        const std::filesystem::path& path = folder.path();
        std::filesystem::create_directories(path / "data");
        std::filesystem::create_directories(path / "bin");
        if (database) {
            std::filesystem::copy_file(*database, path / "data" / "quorvel.sqlite");
            settleOnDisk(path / "data" / "quorvel.sqlite");
        }
        {
            std::ofstream systemctl(path / "bin" / "systemctl");
            systemctl << "#!/bin/sh\nexit 0\n";
        }
        std::filesystem::permissions(path / "bin" / "systemctl", std::filesystem::perms::owner_all);
        environment = {{"QUORVEL_DATA_DIR", (path / "data").string()},
                       {"XDG_DATA_HOME", (path / "xdg-data").string()},
                       {"XDG_CONFIG_HOME", (path / "xdg-config").string()},
                       {"HOME", path.string()},
                       {"PATH", (path / "bin").string() + ":/usr/bin:/bin"},
                       {"QUORVEL_LANGUAGE", "en"},
                       {"TZ", "UTC"}};
    }
};

// The page's side of one server: requests under their own ids, answers read whole, events counted.
class Page {
  public:
    explicit Page(testing::ServerProcess& process) : process_(process) {}

    std::optional<std::string> ask(const std::string& method) {
        const int64_t id = ++lastID_;
        const std::string mark = "{\"id\":" + std::to_string(id) + ",";
        if (!process_.write(mark + "\"method\":\"" + method + "\"}\n"))
            return std::nullopt;
        while (std::optional<std::string> reply = process_.readLine(120)) {
            if (reply->starts_with("{\"event\""))
                ++events_;
            else if (reply->starts_with(mark))
                return reply;
        }
        return std::nullopt;
    }

    // Reads until an event after the first `seen` came; false after `seconds` without one.
    bool awaitEvent(int64_t seen, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (events_ <= seen) {
            const double left = std::chrono::duration<double>(end - Clock::now()).count();
            if (left <= 0)
                return false;
            const std::optional<std::string> line = process_.readLine(left);
            if (!line)
                return false;
            if (line->starts_with("{\"event\""))
                ++events_;
        }
        return true;
    }
    int64_t events() const { return events_; }

    // The page's start: hello, then the chrome and the overview at each event until the overview
    // lists rows. The milliseconds from hello to that answer; none when it never came.
    std::optional<double> start() {
        const auto hello = Clock::now();
        if (!ask("hello"))
            return std::nullopt;
        for (;;) {
            const int64_t seen = events();
            for (const char* view : {"root", "sidebar", "toolbar", "notices"})
                if (!ask(view))
                    return std::nullopt;
            const std::optional<std::string> overview = ask("overview");
            if (!overview)
                return std::nullopt;
            if (overview->find("\"rows\":[{") != std::string::npos)
                return millisecondsSince(hello);
            if (millisecondsSince(hello) > 300000 || !awaitEvent(seen, 300))
                return std::nullopt;
        }
    }

    // Reads on until no event has come for `quiet` seconds, or `most` seconds have passed.
    void settle(double quiet, double most) {
        const auto begun = Clock::now();
        while (millisecondsSince(begun) < most * 1000 && awaitEvent(events(), quiet)) {
        }
    }

  private:
    testing::ServerProcess& process_;
    int64_t lastID_ = 0;
    int64_t events_ = 0;
};

}  // namespace

int main() {
    const char* named = std::getenv("QUORVEL_BENCH_DB");
    if (!named || !std::filesystem::exists(named)) {
        std::fprintf(stderr, "QUORVEL_BENCH_DB names no database (a power user's, as powerdb.py makes it)\n");
        return 1;
    }
    const std::filesystem::path server =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quorvel-server";

    // The baselines: the program's start on an empty folder, and every tracking of the database read once
    // here.
    double emptyMB = 0;
    {
        Home empty("keldra-bench-start-empty", std::nullopt);
        testing::ServerProcess process(server, empty.environment, empty.folder.path() / "errors.txt");
        Page page(process);
        if (!process.started() || !page.ask("hello")) {
            std::fprintf(stderr, "the server did not start on an empty folder\n");
            return 1;
        }
        page.settle(1, 10);
        emptyMB = statusMB(process.pid(), "VmHWM:");
        process.closeInput();
        process.wait(30);
    }
    Home home("keldra-bench-start-memory", std::filesystem::path(named));
    const auto read = Clock::now();
    size_t trackings = 0;
    {
        const auto db = QuorvelDatabase::open(home.folder.path() / "data" / "quorvel.sqlite", 60);
        trackings = db->trackings().size();
    }
    const double readMs = millisecondsSince(read);

    testing::ServerProcess process(server, home.environment, home.folder.path() / "errors.txt");
    Page page(process);
    if (!process.started()) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    const std::optional<double> overviewMs = page.start();
    if (!overviewMs) {
        std::fprintf(stderr, "the overview never came\n");
        return 1;
    }
    const double atOverviewMB = statusMB(process.pid(), "VmHWM:");
    // The start's refresh, its report and the reads ahead end with a last change event or two.
    page.settle(3, 60);
    const double peakMB = statusMB(process.pid(), "VmHWM:");
    const double keptMB = statusMB(process.pid(), "VmRSS:");
    process.closeInput();
    process.wait(60);

    std::printf(
        "%zu trackings; every one read here in %.0f ms; the program's start on an empty folder peaks at %.1f "
        "MB\n",
        trackings, readMs, emptyMB);
    std::printf(
        "overview at the start: %.0f ms after hello (%.1fx one read of the trackings; goal 1 s: %s)\n",
        *overviewMs, *overviewMs / readMs, *overviewMs <= overviewGoalMs ? "ok" : "OVER");
    std::printf(
        "server peak when the overview came %.1f MB; once the start's work settled %.1f MB (%.1fx the "
        "empty start's; goal under 400: %s); resident then %.1f MB\n",
        atOverviewMB, peakMB, peakMB / emptyMB, peakMB < peakGoalMB ? "ok" : "OVER", keptMB);
    return peakMB < peakGoalMB && *overviewMs <= overviewGoalMs ? 0 : 1;
}
