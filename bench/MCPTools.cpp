// keldra-mcp's reading tools on a power user's database (PowerUserDatabase.h): one tools/call line of
// each, answered through MCPServer::handle as the program answers it, against the bare SELECTs the
// call runs (the same statements with their values, stepped without decoding). The goal is an answer
// within 50 ms; a call over it is reported and fails the run. keyword_ideas asks a stand-in store that
// answers at once, so only our own work is timed. The call's CPU time on its thread is printed too: on a
// busy machine it drifts far less than the time on the clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <time.h>

#include "PowerUserDatabase.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/MCP/MCPServer.h"
#include "QuorvelCore/Search/SearchService.h"
#include "StatementTrace.h"

namespace {

using namespace poweruser;

constexpr double goalMilliseconds = 50;
constexpr int repetitions = 9;

// Suggestions at once for any prefix; nothing else is asked by the reading tools.
class InstantSuggestions final : public SearchService {
  public:
    SearchResult search(std::string_view, const Market&) const override { return SearchResult::offline(); }
    std::optional<WebTopList> webTop(std::string_view, std::string_view) const override {
        return std::nullopt;
    }
    std::map<std::string, LookupReading> lookupApps(const std::vector<std::string>&,
                                                    std::string_view) const override {
        return {};
    }
    std::optional<std::vector<std::string>> suggestions(std::string_view prefix,
                                                        const Market&) const override {
        std::vector<std::string> terms;
        for (int i = 0; i < 10; ++i)
            terms.push_back(std::string(prefix) + " idea " + std::to_string(i));
        return terms;
    }
};

// The CPU time the calling thread spends on the work.
double cpuMillisecondsOf(const std::function<void()>& work) {
    auto now = [] {
        timespec at{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
        return static_cast<double>(at.tv_sec) * 1e3 + static_cast<double>(at.tv_nsec) / 1e6;
    };
    const double start = now();
    work();
    return now() - start;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Fixture& f = fixture();
    const MCPServer server(
        f.db, [] { return today; }, Calendar::utc(),
        MCPStoreAccess(std::make_shared<InstantSuggestions>(),
                       [](const AppReference&, std::optional<Store>, std::string_view) -> TrackedApp {
                           throw MCPServer::ToolError("no additions in the benchmark");
                       }),
        50);
    const std::vector<std::pair<std::string, JSON>> calls = {
        {"apps", JSON::object()},
        {"status", JSON::object()},
        {"today", JSON::object()},
        {"grid", JSON::object()},
        {"keyword_history", {{"phrase", "keyword 0"}, {"country", "us"}, {"days", 30}}},
        {"keyword_history", {{"phrase", "keyword 0"}, {"country", "us"}, {"days", 3650}}},
        {"competitors", JSON::object()},
        {"keyword_ideas", {{"seed", "keyword"}}},
    };
    bool over = false;
    std::printf("%-28s %12s %12s %8s %10s %12s %12s\n", "tools/call", "median ms", "bare ms", "ratio",
                "statements", "answer bytes", "cpu ms");
    for (const auto& [name, arguments] : calls) {
        const std::string line = writeJSON(JSON{{"jsonrpc", "2.0"},
                                                {"id", 1},
                                                {"method", "tools/call"},
                                                {"params", {{"name", name}, {"arguments", arguments}}}});
        size_t bytes = 0;
        bool failed = false;
        const auto run = [&] {
            const std::optional<std::string> answer = server.handle(line);
            bytes = answer ? answer->size() : 0;
            failed = !answer || answer->find("\"isError\":false") == std::string::npos;
        };
        const std::vector<std::string> statements =
            statementtrace::selectsOf(run, statementtrace::Text::withValues);
        std::vector<double> times, bareTimes, cpuTimes;
        for (int i = 0; i < repetitions; ++i) {
            times.push_back(millisecondsOf(run));
            bareTimes.push_back(millisecondsOf([&] { bare(statements); }));
            cpuTimes.push_back(cpuMillisecondsOf(run));
        }
        const double time = median(times), bareTime = median(bareTimes);
        // QUORVEL_BENCH_STATEMENTS=today prints that tool's statements, slowest first.
        if (const char* shownTool = std::getenv("QUORVEL_BENCH_STATEMENTS"); shownTool && name == shownTool) {
            std::vector<std::pair<double, std::string>> each;
            for (const std::string& sql : statements)
                each.emplace_back(millisecondsOf([&] { bare({sql}); }), sql);
            std::sort(each.begin(), each.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& [ms, sql] : each)
                std::printf("  %8.2f ms  %.160s\n", ms, sql.c_str());
        }
        const std::string shown =
            name == "keyword_history" ? name + " " + arguments["days"].dump() + "d" : name;
        std::printf("%-28s %12.2f %12.2f %8.2f %10zu %12zu %12.2f%s\n", shown.c_str(), time, bareTime,
                    bareTime > 0 ? time / bareTime : 0.0, statements.size(), bytes, median(cpuTimes),
                    failed                    ? "  <-- answered an error"
                    : time > goalMilliseconds ? "  <-- over 50 ms"
                                              : "");
        std::fflush(stdout);
        over = over || failed || time > goalMilliseconds;
    }
    std::printf("\n%s\n", over ? "A reading tool was not answered within 50 ms."
                               : "Every reading tool was answered within 50 ms.");
    benchmark::Shutdown();
    return over ? 1 : 0;
}
