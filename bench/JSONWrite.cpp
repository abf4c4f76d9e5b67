// Our JSON writer against the library's own dump on the same document: the writer adds key order
// and slash options, and should be at least as fast as the baseline (ratio at most 1.0x). Then the
// same document written straight through JSONStream, without a tree, against both.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "QuorvelCore/Base/JSON.h"
#include "Ratios.h"

namespace {

// Times JSON serialisation over one fixed document of 500 small rows, in two passes. The
// registered benchmarks run first under Google Benchmark, then main measures the same calls again
// in interleaved rounds and prints ratios against dump(). The tree built here feeds both passes,
// while streamedDocument repeats its content by hand, so the two must be changed together. Before
// the stream is timed, main compares its text with the tree's.
quorvel::JSON sampleDocument() {
    quorvel::JSON rows = quorvel::JSON::array();
    for (int i = 0; i < 500; ++i) {
        rows.push_back({{"id", i},
                        {"name", "App number " + std::to_string(i)},
                        {"url", "https://example.com/a/b"},
                        {"rating", 4.5},
                        {"tags", {"one", "two"}}});
    }
    return {{"rows", rows}};
}

void baselineDump(benchmark::State& state) {
    // Built outside the timed loop, so an iteration pays for serialising alone and not for making
    // the tree.
    auto document = sampleDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(document.dump());
}

void writerDeclared(benchmark::State& state) {
    auto document = sampleDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvel::writeJSON(document));
}

void writerSortedEscaped(benchmark::State& state) {
    auto document = sampleDocument();
    // The fields are positional: key order, slash escaping, then pretty printing. main's
    // sortedEscaped holds the same values.
    quorvel::JSONStyle style{quorvel::JSONStyle::Keys::sorted, true, false};
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvel::writeJSON(document, style));
}

// sampleDocument's text, written as it goes.
std::string streamedDocument() {
    // Keys go out in the order of these calls, so they have to follow sampleDocument's order for
    // the texts to match.
    quorvel::JSONStream out;
    out.beginObject();
    out.key("rows");
    out.beginArray();
    for (int i = 0; i < 500; ++i) {
        out.beginObject();
        out.field("id", i)
            .field("name", "App number " + std::to_string(i))
            .field("url", "https://example.com/a/b");
        // The key is left without a value here; the array begun next becomes it.
        out.field("rating", 4.5).key("tags");
        out.beginArray();
        out.value("one");
        out.value("two");
        out.endArray();
        out.endObject();
    }
    out.endArray();
    out.endObject();
    return out.take();
}

}  // namespace

BENCHMARK(baselineDump);
BENCHMARK(writerDeclared);
BENCHMARK(writerSortedEscaped);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const quorvel::JSON document = sampleDocument();
    const quorvel::JSONStyle sortedEscaped{quorvel::JSONStyle::Keys::sorted, true, false};
    const quorvel::JSONStyle pretty{quorvel::JSONStyle::Keys::declared, false, true};
    auto dump = [&] { benchmark::DoNotOptimize(document.dump()); };
    // Only a style with declared keys and no pretty printing is held to the target; others print
    // their ratio without a verdict. The test uses the unrounded ratio, so 1.004 shows as 1.00x
    // and is still OVER.
    auto line = [&](const char* label, const quorvel::JSONStyle& style) {
        const benchratios::Ratio r = benchratios::interleaved(
            [&] { benchmark::DoNotOptimize(quorvel::writeJSON(document, style)); }, dump, 400);
        std::printf("%-40s %.2fx  (%.0f us against %.0f us)%s\n", label, r.ratio, r.oursMicros,
                    r.baselineMicros,
                    style.keys == quorvel::JSONStyle::Keys::declared && !style.pretty
                        ? (r.ratio <= 1.0 ? "  target at most 1.0x: ok" : "  target at most 1.0x: OVER")
                        : "");
    };
    std::printf("\nmedian of 400 interleaved rounds, writer against nlohmann's compact dump:\n");
    line("writeJSON compact / dump", quorvel::JSONStyle::compact());
    line("writeJSON sorted, slashes escaped / dump", sortedEscaped);
    line("writeJSON pretty / dump", pretty);

    // A difference is only reported: the timings below still run and the exit code stays 0.
    if (streamedDocument() != quorvel::writeJSON(document))
        std::printf("the streamed text DIFFERS from the tree's\n");
    // The baseline here dumps a tree that already exists, so its building costs nothing in this
    // ratio.
    const benchratios::Ratio toDump =
        benchratios::interleaved([] { benchmark::DoNotOptimize(streamedDocument()); }, dump, 400);
    // Here sampleDocument runs inside each baseline round, which charges the tree's building to
    // that side.
    const benchratios::Ratio toTree =
        benchratios::interleaved([] { benchmark::DoNotOptimize(streamedDocument()); },
                                 [] { benchmark::DoNotOptimize(quorvel::writeJSON(sampleDocument())); }, 400);
    std::printf("%-40s %.2fx  (%.0f us against %.0f us)\n", "JSONStream / dump of the built tree",
                toDump.ratio, toDump.oursMicros, toDump.baselineMicros);
    std::printf("%-40s %.2fx  (%.0f us against %.0f us)\n", "JSONStream / building and writing a tree",
                toTree.ratio, toTree.oursMicros, toTree.baselineMicros);
    return 0;
}
