#pragma once
// The niche finder's reports: the stage a run is at while it goes, and how it ended.
#include <cstdint>

namespace quorvel {

struct NicheFinder {
    // The searches one run makes at most.
    static constexpr int64_t searchesPerRun = 60;

    enum class Phase { readingCharts, searching, estimating };

    struct Progress {
        Phase phase = Phase::readingCharts;
        int64_t done = 0;   // steps of the phase finished
        int64_t total = 0;  // steps of the phase
        bool operator==(const Progress&) const = default;
    };

    // stopped: before its end, and it can go on the same day; blocked: the App Store asked to slow down
    // for the day.
    enum class Ending { finished, stopped, offline, unanswered, blocked };
};

}  // namespace quorvel
