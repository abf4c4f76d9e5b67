/*
 * Splits an experiment's phrases into three groups that never overlap, by whether the average rank
 * moved a whole place.
 */
#include "QuorvelCore/Competitors/ExperimentProgress.h"

#include <cmath>

namespace quorvel {

namespace {

// Phrases lacking either average are skipped, so the three counts can total less than
// phrases.size().
template <typename Test>
int64_t countWhere(const std::vector<ExperimentProgress::PhraseProgress>& phrases, Test test) {
    int64_t count = 0;
    for (const auto& phrase : phrases)
        if (phrase.before && phrase.after && test(*phrase.before - *phrase.after))
            ++count;
    return count;
}

}  // namespace

int64_t ExperimentProgress::up() const {
    return countWhere(phrases, [](double gain) { return gain >= 1.0; });
}

int64_t ExperimentProgress::down() const {
    return countWhere(phrases, [](double gain) { return gain <= -1.0; });
}

// From 12.0 to 11.5 gains 0.5 and counts here; 12.0 to 11.0 gains exactly 1.0 and counts in up().
int64_t ExperimentProgress::same() const {
    return countWhere(phrases, [](double gain) { return std::abs(gain) < 1.0; });
}

}  // namespace quorvel
