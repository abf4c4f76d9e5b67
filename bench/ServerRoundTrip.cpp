// quorvel-server through its real process, and one arming of its change watch.
//
// - Spawn to first answer: the server started and asked "hello", against /bin/cat started and asked
//   to echo the same line (the cost of starting any process and one pipe round trip).
// - One request and its answer on a running server, against the same line echoed by a running cat;
//   the server's own CPU per request is read from /proc (target: under 0.2 ms).
// - One change event on 20 products with 1,000 keywords each (the change, the event line and the
//   arming that runs every watched read under tracking), against the same reads run without tracking.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QuorvelCore/Base/MainQueue.h"
#include "QuorvelCore/Base/Observation.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Server/QuorvelServer.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Server/ServerTables.h"
#include "support/ModelHandle.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

using namespace quorvel;

namespace {

// The newline is part of the request: cat can be asked with the very same bytes, and its echo then
// comes back as one whole line for readLine.
constexpr const char* helloLine = "{\"id\":1,\"method\":\"hello\"}\n";

// Resolved through /proc, so quorvel-server is looked for beside this benchmark's own executable,
// whatever the working directory is.
std::filesystem::path binFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// Built on the first call and kept until the process exits, so all the spawns in one run share a
// single data folder and a later server starts on whatever an earlier one left there.
TempFolder& home() {
    static TempFolder folder("keldra-bench-server");
    return folder;
}

std::map<std::string, std::string> serverEnvironment() {
    return {{"QUORVEL_DATA_DIR", (home().path() / "data").string()},
            {"XDG_DATA_HOME", (home().path() / "xdg-data").string()},
            {"XDG_CONFIG_HOME", (home().path() / "xdg-config").string()},
            {"QUORVEL_LANGUAGE", "en"}};
}

// utime + stime of the process, in seconds.
double processCPU(pid_t pid) {
    // The second field of stat is the program's name in parentheses, which may itself hold spaces
    // or parentheses. Cutting two characters past the last ')' lands on the state, field 3, so
    // counting from 3 puts utime at 14 and stime at 15.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15)
            ticks += std::stod(field);
    // The kernel counts in clock ticks: at 100 ticks a second, 25 ticks become 0.25 s.
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The time covers building the process, writing the line and reading the first line back. Closing
// the input and waiting for the exit come after SetIterationTime, so shutdown isn't counted; this
// holds only for benchmarks registered with UseManualTime.
void spawnToFirstLine(benchmark::State& state, const std::filesystem::path& program) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        testing::ServerProcess process(program, serverEnvironment(), home().path() / "errors.txt");
        process.write(helloLine);
        if (!process.readLine(10)) {
            state.SkipWithError("no answer");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        process.closeInput();
        process.wait(10);
    }
}

void BM_SpawnToFirstAnswer(benchmark::State& state) {
    spawnToFirstLine(state, binFolder() / "quorvel-server");
}
void BM_SpawnToFirstEcho(benchmark::State& state) {
    spawnToFirstLine(state, "/bin/cat");
}

// In seconds, and set as a side effect of the server's round trips, for main to print. It stays 0
// when that benchmark is filtered out or gets no answer.
double serverCPUPerRequest = 0;

void roundTrips(benchmark::State& state, const std::filesystem::path& program, bool measureCPU) {
    testing::ServerProcess process(program, serverEnvironment(), home().path() / "errors.txt");
    // One exchange before the loop keeps the start of the process out of both the timing and the
    // CPU reading taken next.
    process.write(helloLine);
    process.readLine(10);
    const double cpuBefore = measureCPU ? processCPU(process.pid()) : 0;
    int64_t count = 0;
    for (auto _ : state) {
        process.write(helloLine);
        if (!process.readLine(10)) {
            state.SkipWithError("no answer");
            return;
        }
        ++count;
    }
    // Ticks are far coarser than one request, so the CPU is averaged over the whole loop: 0.5 s
    // over 5,000 requests gives 0.1 ms. The library may call this function several times while it
    // settles the iteration count, and the last call's figure stays.
    if (measureCPU && count > 0)
        serverCPUPerRequest = (processCPU(process.pid()) - cpuBefore) / static_cast<double>(count);
}

void BM_RequestRoundTrip(benchmark::State& state) {
    roundTrips(state, binFolder() / "quorvel-server", true);
}
void BM_EchoRoundTrip(benchmark::State& state) {
    roundTrips(state, "/bin/cat", false);
}

// --- The change watch -------------------------------------------------------------------------------

struct KeywordRow {
    std::string text;
    std::optional<int64_t> rank;
    bool operator==(const KeywordRow&) const = default;
};

// What a keyword table would hold: each product's rows as one observed list, the way the model keeps
// its page data.
struct Keywords {
    explicit Keywords(size_t products, size_t perProduct) {
        for (size_t p = 0; p < products; ++p) {
            std::vector<KeywordRow> list;
            for (size_t k = 0; k < perProduct; ++k)
                list.push_back({"keyword " + std::to_string(k), static_cast<int64_t>(k % 120)});
            rows.push_back(std::make_unique<Observed<std::vector<KeywordRow>>>(registrar, std::move(list)));
        }
    }
    // Declared before the rows that are built with it, so it is destroyed after them.
    ObservationRegistrar registrar;
    std::vector<std::unique_ptr<Observed<std::vector<KeywordRow>>>> rows;
};

// The two reads registered in the constructor capture this, so an object must stay where it was
// built; the benchmarks keep it as a local and never copy or move it.
struct WatchedModel {
    MainQueue queue;
    std::shared_ptr<AppModel> model;
    std::shared_ptr<ServerTables> tables = std::make_shared<ServerTables>();
    std::shared_ptr<ServerSession> session;
    std::shared_ptr<Keywords> keywords = std::make_shared<Keywords>(20, 1000);
    int64_t sink = 0;

    WatchedModel() {
        // The runtime factory only throws: the model gets its products and counts through the
        // handle below, not from a database.
        model = makeAppModel(queue, []() -> Runtime { throw std::runtime_error("no database"); });
        std::vector<Product> products;
        std::map<int64_t, int64_t> counts;
        for (int64_t p = 0; p < 20; ++p) {
            TrackedApp app;
            app.id = p + 1;
            app.storeID = std::to_string(1000 + p);
            app.name = "App " + std::to_string(p);
            app.isMine = p < 5;
            products.push_back(Product{(p < 5 ? "mine|" : "watched|") + app.name, app.name, app.isMine, app});
            counts[p + 1] = 1000;
        }
        const testing::ModelHandle handle(model);
        handle.products = products;
        handle.appPhraseCounts = counts;
        // A sidebar-like read of the products, then a keyword-table-like read of every row and rank.
        tables->reads.set(WatchedRead::sidebar,
                          [this](ServerSession& s) { sink += presentSidebar(s.model()); });
        tables->reads.set(WatchedRead::keywords, [this](ServerSession&) { sink += presentKeywords(); });
        session = std::make_shared<ServerSession>(model, tables);
    }

    int64_t presentSidebar(const AppModel& m) const {
        int64_t total = 0;
        for (const Product& product : ProductFigures::products(m))
            for (const TrackedApp& app : product.apps())
                total += ProductFigures::phraseCount(m, app) + static_cast<int64_t>(product.name.size());
        if (ShownPage::get(m))
            ++total;
        return total + static_cast<int64_t>(ShownNotices::problems(m).size()) +
               (ShownNotices::notice(m) ? 1 : 0);
    }

    // Goes through get() once per product, so 20 observed reads cover 20,000 rows. Ranks repeat 0
    // to 119, and 1,000 rows hold eight full cycles and 40 more, so 9 x 11 = 99 rows per product
    // rank 10 or better, 1,980 in all.
    int64_t presentKeywords() const {
        int64_t shown = 0;
        for (const auto& rows : keywords->rows)
            for (const KeywordRow& row : rows->get())
                shown += row.rank && *row.rank <= 10 ? 1 : 0;
        return shown;
    }
};

void BM_WatchReadsUntracked(benchmark::State& state) {
    WatchedModel watched;
    for (auto _ : state) {
        watched.tables->reads.runAll(*watched.session);
        benchmark::DoNotOptimize(watched.sink);
    }
}

// One whole event: a change fires the armed watch, and its task writes the event and arms the watch
// again, running every watched read under tracking.
void BM_WatchEvent(benchmark::State& state) {
    WatchedModel watched;
    const testing::ModelHandle handle(watched.model);
    int64_t events = 0;
    // Counts the output instead of printing it. The callback refers to a local of this function,
    // so standard output has to be put back before returning.
    QuorvelServer::useOutput([&events](std::string_view) { ++events; });
    // The first arming happens outside the timing; after that, each event arms the watch for the
    // next one.
    watched.session->watchChanges();
    bool flip = false;
    for (auto _ : state) {
        const int64_t before = events;
        // Alternates "a" and "b" so that the notice really differs each time. The sidebar read
        // asks for the notice, which is what ties this change to the watch.
        handle.notice = (flip = !flip) ? "a" : "b";
        watched.queue.runUntil([&] { return events > before; }, std::chrono::seconds(5));
    }
    QuorvelServer::useStandardOutput();
}

// The count is fixed because the library would otherwise choose it from the reported time, which
// leaves out each process's shutdown.
BENCHMARK(BM_SpawnToFirstAnswer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_SpawnToFirstEcho)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
// The work is done in another process, so wall time is used; this process's own CPU time would
// miss it.
BENCHMARK(BM_RequestRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_EchoRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WatchReadsUntracked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WatchEvent)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the ratios printed at the end.
class CollectingReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions, the single runs are stored first and the median then replaces
            // them; mean and deviation are passed over.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            // The function name carries no suffix such as the iteration count, so the plain names
            // given in main match.
            realNanoseconds[run.run_name.function_name] =
                run.GetAdjustedRealTime() * unitFactor(run.time_unit);
            cpuNanoseconds[run.run_name.function_name] = run.GetAdjustedCPUTime() * unitFactor(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Adjusted times come in the unit the benchmark was registered with; this brings them to
    // nanoseconds, so 2.5 ms becomes 2.5e6.
    static double unitFactor(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            default:
                return 1;
        }
    }
    std::map<std::string, double> realNanoseconds;
    std::map<std::string, double> cpuNanoseconds;
};

// Prints nothing when either benchmark didn't run, as under a filter. Times of 12e6 and 3e6 print
// as 12.000 ms against 3.000 ms, ratio 4.00.
void printRatio(const std::map<std::string, double>& times, const char* label, const char* ours,
                const char* baseline) {
    const auto a = times.find(ours);
    const auto b = times.find(baseline);
    if (a == times.end() || b == times.end() || b->second <= 0)
        return;
    std::printf("%s: %.3f ms against %.3f ms, ratio %.2f\n", label, a->second / 1e6, b->second / 1e6,
                a->second / b->second);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatio(reporter.realNanoseconds, "Spawn to first answer (server / cat)", "BM_SpawnToFirstAnswer",
               "BM_SpawnToFirstEcho");
    printRatio(reporter.realNanoseconds, "Request round trip (server / cat)", "BM_RequestRoundTrip",
               "BM_EchoRoundTrip");
    std::printf("Server CPU per request: %.3f ms (target under 0.2 ms)\n", serverCPUPerRequest * 1e3);
    // CPU time here, unlike the wall times above, since both watch benchmarks do their work inside
    // this process.
    printRatio(reporter.cpuNanoseconds,
               "Change event with its arming, 20 products x 1,000 keywords (tracked / reads alone)",
               "BM_WatchEvent", "BM_WatchReadsUntracked");
    return 0;
}
