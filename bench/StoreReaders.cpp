// The cost of reading a store search answer against the least any reader must spend on the same bytes:
// the 250-result App Store answer against the library's bare parse of it, and the Google Play search
// pages against a plain scan that finds their "ds:4" data block. Reading should stay below 3x the
// bare parse.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreNativeSearch.h"
#include "QuorvelCore/GooglePlay/PlaySearch.h"

using namespace quorvel;

namespace {

// The fixtures sit beside the sources; this file is bench/StoreReaders.cpp.
const std::filesystem::path fixtures =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures";

std::string contents(const std::string& relative) {
    std::ifstream file(fixtures / relative, std::ios::binary);
    if (!file)
        throw std::runtime_error("missing fixture " + (fixtures / relative).string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// --- App Store: the native search answer ------------------------------------------------------------

const std::string& nativeAnswer() {
    static const std::string bytes = contents("appstore-native/search-250.json");
    return bytes;
}

constexpr std::string_view nativeTerm = "photo editor";
const std::optional<std::string> nativeStorefront = "143441";

// The reader parses into nlohmann::json (map-backed objects), so that is the baseline.
void nativeBareParse() {
    const std::string& bytes = nativeAnswer();
    benchmark::DoNotOptimize(nlohmann::json::parse(bytes.begin(), bytes.end()));
}

// For information: the insertion-ordered value the rest of the system uses.
void nativeBareParseOrdered() {
    const std::string& bytes = nativeAnswer();
    benchmark::DoNotOptimize(nlohmann::ordered_json::parse(bytes.begin(), bytes.end()));
}

void nativeRead() {
    benchmark::DoNotOptimize(AppStoreNativeSearch::parse(nativeAnswer(), nativeTerm, nativeStorefront));
}

// --- Google Play: the search pages ------------------------------------------------------------------

const std::string& pandaPage() {
    static const std::string bytes = contents("stores/play-search/panda-en-us-2026.html");
    return bytes;
}

const std::string& whereAmIPage() {
    static const std::string bytes = contents("stores/play-search/where-am-i-en-us-2026.html");
    return bytes;
}

// The markers the reader looks for: the block's opening, its "data:" and its end.
constexpr std::string_view blockOpening = "AF_initDataCallback({key: 'ds:4'";
constexpr std::string_view blockData = "data:";
constexpr std::string_view blockEnd = ", sideChannel: {}});</script>";

// The data block's bytes, found with plain searches over the page; empty when it is not there.
std::string_view scannedBlock(std::string_view page) {
    size_t start = page.find(blockOpening);
    if (start == std::string_view::npos)
        return {};
    start = page.find(blockData, start + blockOpening.size());
    if (start == std::string_view::npos)
        return {};
    start += blockData.size();
    const size_t end = page.find(blockEnd, start);
    if (end == std::string_view::npos)
        return {};
    return page.substr(start, end - start);
}

void playScan(const std::string& page) {
    benchmark::DoNotOptimize(scannedBlock(page));
}

// For information: the scan and a bare parse of the block into the value type the reader uses.
void playScanParse(const std::string& page) {
    const std::string_view block = scannedBlock(page);
    benchmark::DoNotOptimize(nlohmann::json::parse(block.begin(), block.end()));
}

void playRead(const std::string& page, std::string_view term) {
    benchmark::DoNotOptimize(PlaySearch::parse(page, term));
}

void pandaScan() {
    playScan(pandaPage());
}
void pandaScanParse() {
    playScanParse(pandaPage());
}
void pandaRead() {
    playRead(pandaPage(), "panda");
}
void whereAmIScan() {
    playScan(whereAmIPage());
}
void whereAmIScanParse() {
    playScanParse(whereAmIPage());
}
void whereAmIRead() {
    playRead(whereAmIPage(), "where am i");
}

// --- Figures and ratios -----------------------------------------------------------------------------

void timedLoop(benchmark::State& state, void (*work)(), size_t bytes) {
    for (auto _ : state)
        work();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The machine's load drifts over seconds, so each ratio comes from rounds that time the reading and
// its baseline back to back (in alternating order), as the median of the per-round ratios.
struct Ratio {
    double oursMicros;
    double baselineMicros;
    double ratio;
};

Ratio interleaved(void (*ours)(), void (*baseline)(), int rounds) {
    using Clock = std::chrono::steady_clock;
    auto timed = [](void (*work)()) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    std::vector<double> oursTimes, baselineTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        double o = 0, b = 0;
        if (round % 2 == 0) {
            b = timed(baseline);
            o = timed(ours);
        } else {
            o = timed(ours);
            b = timed(baseline);
        }
        oursTimes.push_back(o);
        baselineTimes.push_back(b);
        ratios.push_back(o / b);
    }
    return Ratio{median(oursTimes), median(baselineTimes), median(ratios)};
}

void printRatio(const char* label, void (*ours)(), void (*baseline)(), const char* note = "") {
    constexpr int rounds = 200;
    const Ratio r = interleaved(ours, baseline, rounds);
    std::printf("%s: %.2fx  (%.0f us against %.0f us)%s\n", label, r.ratio, r.oursMicros, r.baselineMicros,
                note);
}

// The benchmarks time readings that succeed: a reader that refuses its fixture would time an error.
bool readersRead() {
    const SearchPage native = AppStoreNativeSearch::parse(nativeAnswer(), nativeTerm, nativeStorefront);
    std::printf("native search answer: %zu bytes, %zu ids, %zu named\n", nativeAnswer().size(),
                native.ids.size(), native.top.size());
    bool ok = native.ids.size() == 250;
    const std::pair<const std::string*, std::string_view> pages[] = {{&pandaPage(), "panda"},
                                                                     {&whereAmIPage(), "where am i"}};
    for (const auto& [bytes, term] : pages) {
        const SearchPage read = PlaySearch::parse(*bytes, term);
        std::printf("Play search page \"%.*s\": %zu bytes, data block %zu bytes, %zu ids\n",
                    static_cast<int>(term.size()), term.data(), bytes->size(), scannedBlock(*bytes).size(),
                    read.ids.size());
        ok = ok && !read.ids.empty() && !scannedBlock(*bytes).empty();
    }
    return ok;
}

void registerBenchmarks() {
    struct Entry {
        const char* name;
        void (*work)();
        size_t bytes;
    };
    const Entry entries[] = {
        {"NativeBareParse", nativeBareParse, nativeAnswer().size()},
        {"NativeBareParseOrdered", nativeBareParseOrdered, nativeAnswer().size()},
        {"NativeRead", nativeRead, nativeAnswer().size()},
        {"PandaScan", pandaScan, pandaPage().size()},
        {"PandaScanParse", pandaScanParse, pandaPage().size()},
        {"PandaRead", pandaRead, pandaPage().size()},
        {"WhereAmIScan", whereAmIScan, whereAmIPage().size()},
        {"WhereAmIScanParse", whereAmIScanParse, whereAmIPage().size()},
        {"WhereAmIRead", whereAmIRead, whereAmIPage().size()},
    };
    for (const Entry& entry : entries) {
        benchmark::RegisterBenchmark(entry.name, timedLoop, entry.work, entry.bytes)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!readersRead()) {
        std::fprintf(stderr, "a reader did not read its fixture; nothing timed\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    registerBenchmarks();
    // Colours only on a terminal, so that a saved run reads as plain text.
    benchmark::ConsoleReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_Defaults
                                                               : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nmedian of 200 interleaved rounds, reader against baseline:\n");
    printRatio("native search read / bare parse (nlohmann::json, as the reader)", nativeRead, nativeBareParse,
               "  target below 3x");
    printRatio("native search read / bare parse (nlohmann::ordered_json, for information)", nativeRead,
               nativeBareParseOrdered);
    printRatio("Play search read \"panda\" / data block scan", pandaRead, pandaScan);
    printRatio("Play search read \"where am i\" / data block scan", whereAmIRead, whereAmIScan);
    printRatio("Play search read \"panda\" / scan and bare parse of the block (for information)", pandaRead,
               pandaScanParse);
    printRatio("Play search read \"where am i\" / scan and bare parse of the block (for information)",
               whereAmIRead, whereAmIScanParse);
    return 0;
}
