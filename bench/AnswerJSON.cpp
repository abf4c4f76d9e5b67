// Why outside answers are read into their own tree: one object of 50,000 keys parsed by
// AnswerJSON::parse (simdjson, with a sorted index for large objects) against the library's own read
// into the value type, whose insertion-ordered objects search linearly on every key they insert
// (parseJSON refuses an object this large).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSON.h"

namespace {

constexpr int keyCount = 50'000;

const std::string& hugeObject() {
    static const std::string text = [] {
        std::string out = "{";
        for (int i = 0; i < keyCount; ++i) {
            if (i > 0)
                out += ',';
            out +=
                "\"" + std::to_string(1'000'000'000 + i) + "\":{\"name\":\"App " + std::to_string(i) + "\"}";
        }
        return out + "}";
    }();
    return text;
}

void mapBased(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvel::AnswerJSON::parse(hugeObject()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(hugeObject().size()));
}

void ordered(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvel::JSON::parse(hugeObject()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(hugeObject().size()));
}

// Each benchmark's real time per iteration, for the ratio.
class CollectingReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

BENCHMARK(mapBased)->Unit(benchmark::kMillisecond);
BENCHMARK(ordered)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto mapTime = reporter.times.find("mapBased");
    const auto orderedTime = reporter.times.find("ordered");
    if (mapTime != reporter.times.end() && orderedTime != reporter.times.end() && mapTime->second > 0) {
        std::printf("\n%d-key object (%zu bytes): ordered %.1f ms, map-based %.1f ms: %.0fx\n", keyCount,
                    hugeObject().size(), orderedTime->second, mapTime->second,
                    orderedTime->second / mapTime->second);
    }
    return 0;
}
