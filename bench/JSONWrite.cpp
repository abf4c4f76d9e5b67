// Our JSON writer against the library's own dump on the same document: the writer adds key order
// and slash options, and should stay close to the baseline.
#include <benchmark/benchmark.h>

#include "QuorvelCore/Base/JSON.h"

namespace {

quorvel::JSON sampleDocument() {
    quorvel::JSON rows = quorvel::JSON::array();
    for (int i = 0; i < 500; ++i) {
        rows.push_back({{"id", i}, {"name", "App number " + std::to_string(i)}, {"url", "https://example.com/a/b"},
                        {"rating", 4.5}, {"tags", {"one", "two"}}});
    }
    return {{"rows", rows}};
}

void baselineDump(benchmark::State& state) {
    auto document = sampleDocument();
    for (auto _ : state) benchmark::DoNotOptimize(document.dump());
}

void writerDeclared(benchmark::State& state) {
    auto document = sampleDocument();
    for (auto _ : state) benchmark::DoNotOptimize(quorvel::writeJSON(document));
}

void writerSortedEscaped(benchmark::State& state) {
    auto document = sampleDocument();
    quorvel::JSONStyle style{quorvel::JSONStyle::Keys::sorted, true, false};
    for (auto _ : state) benchmark::DoNotOptimize(quorvel::writeJSON(document, style));
}

}  // namespace

BENCHMARK(baselineDump);
BENCHMARK(writerDeclared);
BENCHMARK(writerSortedEscaped);
BENCHMARK_MAIN();
