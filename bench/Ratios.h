#pragma once
// Ratios of a reading against its baselines, timed in one process: the machine's load drifts over
// seconds, so each ratio comes from rounds that time the two back to back (in alternating order), as
// the median of the per-round ratios.
#include <simdjson.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace benchratios {

// The fixtures sit beside the sources; this file is bench/Ratios.h.
inline std::string fixture(const std::string& relative) {
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "fixtures" / relative;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("missing fixture " + path.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

struct Ratio {
    double oursMicros;
    double baselineMicros;
    double ratio;  // ours / baseline
};

inline Ratio interleaved(const std::function<void()>& ours, const std::function<void()>& baseline,
                         int rounds) {
    using Clock = std::chrono::steady_clock;
    auto timed = [](const std::function<void()>& work) {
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

// simdjson's bare parse of the bytes into its own DOM, with a parser kept between calls: the least any
// reading of them can cost.
inline void simdjsonParse(std::string_view bytes) {
    static thread_local simdjson::dom::parser parser;
    auto element = parser.parse(bytes.data(), bytes.size());
    if (element.error() != simdjson::SUCCESS)
        throw std::runtime_error("simdjson refused a fixture");
}

// nlohmann's parse of the bytes into the map-based value: what the readers spent before they read
// through simdjson, and a lower bound of their old reading time (their own logic came on top).
inline void nlohmannParse(std::string_view bytes) {
    nlohmann::json value = nlohmann::json::parse(bytes.begin(), bytes.end());
    if (value.is_discarded())
        throw std::runtime_error("nlohmann refused a fixture");
}

// One line per reading: ours against simdjson's bare parse (target at most `withinBare`), and
// nlohmann's bare parse against ours (target at least `fasterThanOld`; 0 leaves a target out).
inline void report(const char* label, const std::function<void()>& ours, const std::function<void()>& bare,
                   const std::function<void()>& old, double withinBare, double fasterThanOld,
                   int rounds = 200) {
    const Ratio toBare = interleaved(ours, bare, rounds);
    const Ratio toOld = interleaved(ours, old, rounds);
    std::printf(
        "%-44s ours %7.0f us | ours/simdjson %5.2fx%s | old/ours %5.2fx%s  (simdjson %.0f us, old %.0f us)\n",
        label, toBare.oursMicros, toBare.ratio,
        withinBare > 0 ? (toBare.ratio <= withinBare ? " ok " : " OVER") : "     ", 1 / toOld.ratio,
        fasterThanOld > 0 ? (1 / toOld.ratio >= fasterThanOld ? " ok " : " SHORT") : "     ",
        toBare.baselineMicros, toOld.baselineMicros);
}

}  // namespace benchratios
