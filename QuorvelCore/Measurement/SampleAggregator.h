#pragma once
// The rule that turns all search samples of one app, phrase and day into the one status shown and
// stored as the day's value. Pure: no storage, no clock, no randomness.
#include <cstdint>
#include <optional>
#include <vector>

#include "QuorvelCore/Measurement/SampleReading.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel::SampleAggregator {

// Nothing for no readings. When more than half of the readings are corrected, corrected(to, rank):
// the most frequent target term (the latest of equally frequent ones) and the median rank of all
// corrected readings. Otherwise the ranked and absent readings decide: measured(median, best, worst)
// when the ranked ones are a strict majority of them, else notRanked(cap). A missing position counts
// as cap + 1, in the median and as the worst; an even count's median is rounded up.
// `cap` is the number of results read for the store and must be below INT64_MAX.
std::optional<ObservationStatus> combine(const std::vector<SampleReading>& readings, int64_t cap);

}  // namespace quorvel::SampleAggregator
