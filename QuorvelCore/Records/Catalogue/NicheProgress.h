#pragma once
// How far a niche run has got and how it ended.
#include <cstdint>

namespace quorvel {

// The most store searches one run makes.
inline constexpr int64_t nicheSearchesPerRun = 60;

enum class NichePhase { readingCharts, searching, estimating };

struct NicheProgress {
    NichePhase phase = NichePhase::readingCharts;
    int64_t done = 0;   // steps of the phase finished
    int64_t total = 0;  // steps of the phase
    bool operator==(const NicheProgress&) const = default;
};

// stopped: before its end, and it can go on the same day; blocked: the App Store asked to slow down
// for the day.
enum class NicheEnding { finished, stopped, offline, unanswered, blocked };

}  // namespace quorvel
