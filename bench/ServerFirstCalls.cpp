// Each view's first call as the page receives it: the built quorvel-server over a copy of a power
// user's database (QUORVEL_BENCH_DB), started as the window starts it, asked as the page asks once the
// start's refresh has read the apps, and then each big page opened from the sidebar the way the page
// does it: the open, then at each change event its views again until the page's own view has come
// (the settings page among them, whose model the server made as it started).
// A call is timed from its request written to its whole answer line read. Baseline: the same number
// of bytes through a running /bin/cat, the cost of any answer that size crossing the pipes.
// Goal: every view's first call within 30 ms.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ServerProcess.h"
#include "support/TempFolder.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

constexpr double firstCallMilliseconds = 30;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The page's side of one server: requests under their own ids, answers read whole, events counted.
class Page {
  public:
    explicit Page(testing::ServerProcess& process) : process_(process) {}

    struct Call {
        double milliseconds = 0;
        size_t bytes = 0;
        bool null = true;  // the view had nothing to show yet
    };

    std::optional<Call> ask(const std::string& method, const std::string& params = "") {
        const int64_t id = ++lastID_;
        std::string line = "{\"id\":" + std::to_string(id) + ",\"method\":\"" + method + "\"";
        if (!params.empty())
            line += ",\"params\":" + params;
        const std::string mark = "{\"id\":" + std::to_string(id) + ",";
        const auto start = Clock::now();
        if (!process_.write(line + "}\n"))
            return std::nullopt;
        while (const std::optional<std::string> reply = process_.readLine(60)) {
            if (reply->starts_with("{\"event\"")) {
                ++events_;
                continue;
            }
            if (!reply->starts_with(mark))
                continue;
            const double took = millisecondsSince(start);
            return Call{took, reply->size(), reply->find("\"result\":null") != std::string::npos};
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

  private:
    testing::ServerProcess& process_;
    int64_t lastID_ = 0;
    int64_t events_ = 0;
};

// The same bytes through a running cat: written by a thread of their own, since cat writes them back
// while they are still going in.
double echoed(testing::ServerProcess& cat, size_t bytes) {
    const std::string line = std::string(bytes - 1, 'x') + "\n";
    const auto start = Clock::now();
    std::thread writer([&] { cat.write(line); });
    const std::optional<std::string> back = cat.readLine(60);
    const double took = millisecondsSince(start);
    writer.join();
    return back && back->size() == line.size() ? took : -1;
}

// The page asks for the keyword table's rows a span at a time: those of a table opened at its top
// (the page's first spans), never the whole table.
std::string paramsOf(const std::string& view) {
    return view == "keywords" ? R"({"rowsFrom":0,"rowsTo":160,"gridFrom":0,"gridTo":100})" : "";
}

}  // namespace

int main() {
    const char* named = std::getenv("QUORVEL_BENCH_DB");
    if (!named || !std::filesystem::exists(named)) {
        std::fprintf(stderr, "QUORVEL_BENCH_DB names no database (a power user's, as powerdb.py makes it)\n");
        return 1;
    }
    TempFolder home("keldra-bench-first-calls");
    std::filesystem::create_directories(home.path() / "data");
    std::filesystem::create_directories(home.path() / "bin");
    std::filesystem::copy_file(named, home.path() / "data" / "quorvel.sqlite");
    // The start installs the agent; systemd is never asked on the bench machine.
    {
        std::FILE* systemctl = std::fopen((home.path() / "bin" / "systemctl").c_str(), "w");
        std::fputs("#!/bin/sh\nexit 0\n", systemctl);
        std::fclose(systemctl);
        std::filesystem::permissions(home.path() / "bin" / "systemctl", std::filesystem::perms::owner_all);
    }
    const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::map<std::string, std::string> environment = {
        {"QUORVEL_DATA_DIR", (home.path() / "data").string()},
        {"XDG_DATA_HOME", (home.path() / "xdg-data").string()},
        {"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()},
        {"HOME", home.path().string()},
        {"PATH", (home.path() / "bin").string() + ":/usr/bin:/bin"},
        {"QUORVEL_LANGUAGE", "en"},
        {"TZ", "UTC"}};
    testing::ServerProcess server(bin / "quorvel-server", environment, home.path() / "server-errors.txt");
    testing::ServerProcess cat("/bin/cat", environment, home.path() / "cat-errors.txt");
    if (!server.started() || !cat.started()) {
        std::fprintf(stderr, "the server or cat did not start\n");
        return 1;
    }
    Page page(server);
    if (!page.ask("hello")) {
        std::fprintf(stderr, "no hello\n");
        return 1;
    }

    struct FirstCall {
        std::string where;
        std::string view;
        Page::Call call;
    };
    std::vector<FirstCall> firsts;
    std::map<std::string, bool> answered;  // views that have had their first call with something in it
    const auto note = [&](const std::string& where, const std::string& view, const Page::Call& call) {
        if (call.null || answered[view])
            return;
        answered[view] = true;
        firsts.push_back({where, view, call});
    };

    // The start: the chrome and the overview at each event until the overview shows the apps.
    const std::vector<std::string> chrome = {"root", "sidebar", "toolbar", "notices"};
    const auto start = Clock::now();
    for (;;) {
        const int64_t seen = page.events();
        std::optional<Page::Call> overview;
        for (const std::string& view : chrome)
            if (const std::optional<Page::Call> call = page.ask(view))
                note("start", view, *call);
        overview = page.ask("overview");
        if (overview && !overview->null) {
            note("start", "overview", *overview);
            break;
        }
        if (millisecondsSince(start) > 300000 || !page.awaitEvent(seen, 300)) {
            std::fprintf(stderr, "the overview never came\n");
            return 1;
        }
    }
    std::printf("the start's refresh: the overview came %.0f ms after hello\n", millisecondsSince(start));
    // What the start still does settles before the pages are opened.
    while (page.awaitEvent(page.events(), 2.0)) {
    }

    for (const std::string item : {"keywords", "competitors", "reviews", "settings", "overview"}) {
        const std::string view = item;
        const int64_t seen = page.events();
        const auto opened = Clock::now();
        if (!page.ask("open", "{\"item\":\"" + item + "\"}"))
            return 1;
        bool came = false;
        for (int round = 0; round < 20 && !came && page.awaitEvent(round == 0 ? seen : page.events(), 30);
             ++round) {
            for (const std::string& one : chrome)
                if (const std::optional<Page::Call> call = page.ask(one))
                    note(item, one, *call);
            const std::optional<Page::Call> call = page.ask(view, paramsOf(view));
            came = call && !call->null;
            if (came) {
                note(item, view, *call);
                std::printf("%s opened: its view came %.1f ms after the open\n", item.c_str(),
                            millisecondsSince(opened));
            }
        }
        while (page.awaitEvent(page.events(), 1.0)) {
        }
    }

    std::printf("\n%-12s %-10s %10s %12s %10s %8s\n", "page", "view", "first ms", "bytes", "cat ms", "ratio");
    bool over = false;
    for (const FirstCall& first : firsts) {
        const double echo = echoed(cat, first.call.bytes);
        std::printf("%-12s %-10s %10.1f %12zu %10.2f %8.1f%s\n", first.where.c_str(), first.view.c_str(),
                    first.call.milliseconds, first.call.bytes, echo,
                    echo > 0 ? first.call.milliseconds / echo : 0,
                    first.call.milliseconds > firstCallMilliseconds ? "  <-- over 30 ms" : "");
        over = over || first.call.milliseconds > firstCallMilliseconds;
    }
    std::printf("%s\n",
                over ? "A view's first call was over 30 ms." : "Every view's first call was within 30 ms.");
    server.closeInput();
    server.wait(30);
    cat.closeInput();
    cat.wait(10);
    return over ? 1 : 0;
}
