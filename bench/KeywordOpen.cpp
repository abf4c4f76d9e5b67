// What one request sends: a keyword opened, from the keyword table and over the overview, through a
// real server session over a copy of a power user's database (PowerUserDatabase.h; QUORVEL_BENCH_DB
// names it). After the open's answer, each change event is followed as the page follows it: it asks
// the views the event names, every view when it names none. Printed: the events, each view sent
// with its bytes, the total against one refresh of every view (the baseline, the page's own at the
// start, asked just before), and the time from the open to the last answer.
// Goal: each view sent at most once for one open, so at most one refresh's bytes. Last, showings with
// nothing changed, every view asked at each event as the page asks them: a keyword opened from the
// table and the table shown again, and the overview and the table in turn, each twenty times, with the
// process's processor time and the reads begun (ReadTally) over each, against a keyword's first
// opening and back (the baseline). Goal: at most 20 ms of processor a showing, and no read.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchSession.h"
#include "PowerUserModel.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/ReadTally.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Web/HTTPTransport.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Web/TransportError.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "QuorvelModels/Server/ViewRequests.h"
#include "QuorvelModels/Window/ScreenTables.h"
#include "StatementTrace.h"
#include "support/ModelHandle.h"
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

class Session : public bench::BenchSession {
  public:
    Session(MainQueue& queue, std::shared_ptr<AppModel> model)
        : BenchSession(queue, std::move(model), std::chrono::seconds(120)) {}

    // The events written so far, each with the views it names; the lines are taken.
    std::vector<std::vector<std::string>> takeEvents() {
        std::vector<std::vector<std::string>> events;
        for (const std::string& line : lines()) {
            const JSON event = parseJSON(line);
            std::vector<std::string> views;
            if (event.contains("views"))
                for (const JSON& view : event["views"])
                    views.push_back(view.get<std::string>());
            events.push_back(std::move(views));
        }
        lines().clear();
        return events;
    }

    // The request, then the page's refreshes for the events it brings until no more come.
    Sent follow(const std::string& method, const std::string& params) {
        Sent sent;
        const auto start = std::chrono::steady_clock::now();
        ask(method, params);
        for (;;) {
            queue().runUntilIdle(std::chrono::seconds(120));
            std::vector<std::vector<std::string>> events = takeEvents();
            if (events.empty())
                break;
            for (const std::vector<std::string>& named : events) {
                sent.events.push_back(named);
                const std::vector<std::string> asked = named.empty() ? everyView() : named;
                for (const std::string& view : asked) {
                    const size_t bytes = ask(view).size();
                    sent.views[view].push_back(bytes);
                    sent.bytes += bytes;
                }
            }
            sent.lastAnswerMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        return sent;
    }

    // The request, then every view asked for each event it brings until no more come, as the page
    // asks them. Answers the bytes.
    size_t refreshedAsThePage(const std::string& method, const std::string& params) {
        ask(method, params);
        size_t bytes = 0;
        for (;;) {
            queue().runUntilIdle(std::chrono::seconds(120));
            const size_t events = takeEvents().size();
            if (events == 0)
                return bytes;
            for (size_t event = 0; event < events; ++event)
                for (const std::string& view : everyView())
                    bytes += ask(view).size();
        }
    }

    // Every view asked once, as the page does at its start; answers the bytes.
    size_t settle() {
        size_t bytes = 0;
        for (const std::string& view : everyView())
            bytes += ask(view).size();
        queue().runUntilIdle(std::chrono::seconds(120));
        takeEvents();
        return bytes;
    }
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

// QUORVEL_BENCH_STATEMENTS=1 prints the statements of the first opening, slowest first.
void printStatements(const std::vector<statementtrace::Timed>& timed) {
    if (!std::getenv("QUORVEL_BENCH_STATEMENTS"))
        return;
    std::vector<statementtrace::Timed> sorted = timed;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.milliseconds > b.milliseconds; });
    double total = 0;
    for (const auto& statement : sorted)
        total += statement.milliseconds;
    std::printf("  %zu statements, %.1f ms in SQLite; the slowest:\n", sorted.size(), total);
    for (size_t i = 0; i < sorted.size() && i < 12; ++i)
        std::printf("  %8.2f ms  %.200s\n", sorted[i].milliseconds, sorted[i].sql.c_str());
    // The same statement with other values, summed: the text up to its first quote or digit run.
    std::map<std::string, std::pair<double, int>> shapes;
    for (const auto& statement : sorted) {
        std::string shape;
        for (char c : statement.sql)
            if (c != '\'' && !(c >= '0' && c <= '9'))
                shape += c == '\n' ? ' ' : c;
        auto& [ms, n] = shapes[shape];
        ms += statement.milliseconds;
        ++n;
    }
    std::vector<std::pair<std::string, std::pair<double, int>>> byShape(shapes.begin(), shapes.end());
    std::sort(byShape.begin(), byShape.end(),
              [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    std::printf("  by statement, its values left out:\n");
    for (size_t i = 0; i < byShape.size() && i < 15; ++i)
        std::printf("  %8.2f ms %5d x  %.220s\n", byShape[i].second.first, byShape[i].second.second,
                    byShape[i].first.c_str());
}

int main() {
    statementtrace::traceEveryConnection();
    TempFolder home("keldra-bench-open");
    MainQueue queue;
    const std::shared_ptr<AppModel> model = poweruser::modelOverCopy(queue, home.path());
    if (!model)
        return 1;
    const testing::ModelHandle handle(model);
    Session session(queue, model);
    session.session().watchChanges();
    bool refreshed = false;
    auto first = [](std::shared_ptr<AppModel> m, bool& over) -> MainTask<void> {
        co_await testing::ModelHandle(m).refresh();
        over = true;
    };
    startOnMain(queue, first(model, refreshed));
    queue.runUntil([&] { return refreshed; }, std::chrono::seconds(120));
    queue.runUntilIdle(std::chrono::seconds(120));

    const std::vector<Phrase> phrases = handle.runtime()->db->phrases();
    const std::string keyword = "{\"id\":" + std::to_string(*phrases.front().id) + "}";
    bool once = true;

    session.follow("openKeywords", "");
    size_t refresh = session.settle();
    Sent fromTable;
    // QUORVEL_BENCH_PERF names the control fifo of a `perf record -D -1 --control fifo:…`: only the
    // first opening is recorded.
    const char* perfControl = std::getenv("QUORVEL_BENCH_PERF");
    const auto tellPerf = [perfControl](const char* command) {
        if (!perfControl)
            return;
        if (FILE* fifo = std::fopen(perfControl, "w")) {
            std::fputs(command, fifo);
            std::fclose(fifo);
        }
    };
    tellPerf("enable\n");
    const auto timed =
        statementtrace::timedStatementsOf([&] { fromTable = session.follow("openKeyword", keyword); });
    tellPerf("disable\n");
    fromTable.refreshBytes = refresh;
    once = report("a keyword opened from the keyword table", fromTable) && once;
    printStatements(timed);

    session.follow("back", "");
    session.follow("open", "{\"item\":\"overview\"}");
    refresh = session.settle();
    Sent overOverview = session.follow("openKeyword", keyword);
    overOverview.refreshBytes = refresh;
    once = report("a keyword opened over the overview", overOverview) && once;

    // Showings with nothing changed, each as the page follows it: the processor time of the process
    // and the reads begun over each step.
    struct Showing {
        double ms = 0;
        uint64_t reads = 0;
    };
    const auto processorMs = [] {
        timespec at{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &at);
        return double(at.tv_sec) * 1e3 + double(at.tv_nsec) / 1e6;
    };
    const auto shown = [&](const std::vector<std::pair<std::string, std::string>>& steps) {
        const double cpu = processorMs();
        const uint64_t reads = ReadTally::begun();
        for (const auto& [method, params] : steps)
            session.refreshedAsThePage(method, params);
        return Showing{processorMs() - cpu, ReadTally::begun() - reads};
    };
    const auto median = [](std::vector<Showing> all, auto field) {
        std::sort(all.begin(), all.end(),
                  [&](const Showing& a, const Showing& b) { return a.*field < b.*field; });
        return all[all.size() / 2].*field;
    };
    session.follow("back", "");
    session.refreshedAsThePage("openKeywords", "");
    const std::string other = "{\"id\":" + std::to_string(*phrases[phrases.size() > 1 ? 1 : 0].id) + "}";
    const std::vector<std::pair<std::string, std::string>> openAndBack = {{"openKeyword", other},
                                                                          {"back", ""}};
    const Showing baseline = shown(openAndBack);
    std::vector<Showing> again;
    std::vector<Showing> switches;
    for (int n = 0; n < 20; ++n)
        again.push_back(shown(openAndBack));
    for (int n = 0; n < 20; ++n)
        switches.push_back(shown({{"open", "{\"item\":\"overview\"}"}, {"openKeywords", ""}}));
    std::printf(
        "\na keyword's first opening from the table and back (the baseline): %.1f ms of processor, "
        "%llu reads\n",
        baseline.ms, static_cast<unsigned long long>(baseline.reads));
    for (const auto& [label, showings] :
         {std::pair<const char*, std::vector<Showing>*>{"the same keyword opened again and back", &again},
          {"the overview and the table in turn", &switches}}) {
        const double ms = median(*showings, &Showing::ms);
        const uint64_t reads = median(*showings, &Showing::reads);
        std::printf("%s, nothing changed, median of 20: %.1f ms of processor (%.3fx), %llu reads: %s\n",
                    label, ms, baseline.ms > 0 ? ms / baseline.ms : 0.0,
                    static_cast<unsigned long long>(reads),
                    ms <= 40 && reads == 0 ? "within 20 ms a showing, nothing read again"
                                           : "OVER 20 MS A SHOWING OR READ AGAIN");
    }
    return once ? 0 : 1;
}
