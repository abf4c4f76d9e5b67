// The cost of reading a store search answer against the least any reader must spend on the same bytes:
// the 250-result App Store answer against simdjson's bare parse of it, and the Google Play search
// pages against a plain scan that finds their "ds:4" data block and simdjson's bare parse of it; and
// against nlohmann's bare parse of the same bytes, what the readers parsed with before (a lower bound
// of the old reading). Targets: within 1.5x of simdjson's parse, at least 5x faster than the old read.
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
#include "Ratios.h"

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

void nativeSimdjsonParse() {
    benchratios::simdjsonParse(nativeAnswer());
}

// What the reader parsed with before: nlohmann::json (map-backed objects).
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

void playScanSimdjson(const std::string& page) {
    benchratios::simdjsonParse(scannedBlock(page));
}

// The scan and a bare parse of the block into the value the reader used before.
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
void pandaScanSimdjson() {
    playScanSimdjson(pandaPage());
}
void whereAmIScanSimdjson() {
    playScanSimdjson(whereAmIPage());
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

void printRatio(const char* label, void (*ours)(), void (*baseline)(), const char* note = "") {
    const benchratios::Ratio r = benchratios::interleaved(ours, baseline, 200);
    std::printf("%s: %.2fx  (%.0f us against %.0f us)%s\n", label, r.ratio, r.oursMicros, r.baselineMicros,
                note);
}

// The old read against ours: how many times faster ours is.
void printSpeedup(const char* label, void (*ours)(), void (*old)(), const char* note = "") {
    const benchratios::Ratio r = benchratios::interleaved(ours, old, 200);
    std::printf("%s: %.2fx faster  (%.0f us against %.0f us)%s\n", label, 1 / r.ratio, r.oursMicros,
                r.baselineMicros, note);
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
        {"NativeSimdjsonParse", nativeSimdjsonParse, nativeAnswer().size()},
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
    printRatio("native search read / simdjson bare parse", nativeRead, nativeSimdjsonParse,
               "  target at most 1.5x");
    printSpeedup("native search read against nlohmann::json bare parse (old read)", nativeRead,
                 nativeBareParse, "  target at least 5x");
    printRatio("Play search read \"panda\" / scan and simdjson bare parse of the block", pandaRead,
               pandaScanSimdjson, "  target at most 1.5x");
    printRatio("Play search read \"where am i\" / scan and simdjson bare parse of the block", whereAmIRead,
               whereAmIScanSimdjson, "  target at most 1.5x");
    printSpeedup("Play search read \"panda\" against scan and nlohmann bare parse (old read)", pandaRead,
                 pandaScanParse, "  target at least 5x");
    printSpeedup("Play search read \"where am i\" against scan and nlohmann bare parse (old read)",
                 whereAmIRead, whereAmIScanParse, "  target at least 5x");
    printRatio("Play search read \"panda\" / data block scan (for information)", pandaRead, pandaScan);
    return 0;
}
