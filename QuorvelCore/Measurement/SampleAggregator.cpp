#include "QuorvelCore/Measurement/SampleAggregator.h"

#include <algorithm>
#include <map>
#include <string>

namespace quorvel::SampleAggregator {

namespace {

struct Median {
    int64_t rank = 0;
    int64_t lowest = 0;
    int64_t highest = 0;
};

// ceil((a + b) / 2) without forming a + b, so no rank can overflow it.
int64_t roundedUpAverage(int64_t a, int64_t b) {
    // The halves are added first, and the last term restores what the shifts dropped when either
    // number is odd: 3 and 4 give 1 + 2 + 1 = 4, while 4 and 6 give 2 + 3 + 0 = 5.
    return (a >> 1) + (b >> 1) + ((a | b) & 1);
}

// The median of the positions, a missing one counting as just beyond the results read (cap + 1).
// Nothing unless the present positions are a strict majority, so a day where the app was mostly
// missing never gets a rank.
std::optional<Median> median(const std::vector<std::optional<int64_t>>& positions, int64_t cap) {
    const size_t count = positions.size();
    std::vector<int64_t> values;
    values.reserve(count);
    std::optional<int64_t> lowest;
    std::optional<int64_t> highest;
    for (const auto& position : positions) {
        if (!position) {
            values.push_back(cap + 1);
            continue;
        }
        values.push_back(*position);
        lowest = lowest ? std::min(*lowest, *position) : *position;
        highest = highest ? std::max(*highest, *position) : *position;
    }
    const size_t present = static_cast<size_t>(std::count_if(
        positions.begin(), positions.end(), [](const auto& position) { return position.has_value(); }));
    // Exactly half present is not enough: 2 of 4 gives nothing, 3 of 5 passes. An empty list also
    // leaves here (0 >= 0), so below this line lowest and highest hold a value and the middle
    // index exists.
    if (count >= 2 * present)
        return std::nullopt;

    std::sort(values.begin(), values.end());
    // With cap 200, the positions 3, missing, 5 sort to 3, 5, 201: rank 5, lowest 3, highest 201.
    const int64_t middle =
        count % 2 == 1 ? values[count / 2] : roundedUpAverage(values[count / 2 - 1], values[count / 2]);
    const bool anyMissing = present < count;
    return Median{middle, *lowest, anyMissing ? cap + 1 : *highest};
}

// Corrected readings are skipped here, counting neither as present nor as missing: ranked 3,
// ranked 5 and one corrected give the median of 3 and 5, which is 4.
ObservationStatus measuredBranch(const std::vector<SampleReading>& readings, int64_t cap) {
    std::vector<std::optional<int64_t>> positions;
    for (const auto& reading : readings) {
        if (const auto* ranked = reading.get<SampleReading::Ranked>())
            positions.emplace_back(ranked->rank);
        else if (reading.get<SampleReading::Absent>())
            positions.emplace_back(std::nullopt);
    }
    const auto result = median(positions, cap);
    if (!result)
        return ObservationStatus::notRanked(cap);
    return ObservationStatus::measured(result->rank, result->lowest, result->highest);
}

// Needs at least one corrected reading, since term is dereferenced at the end; combine calls it
// only when they are the majority.
ObservationStatus correctedBranch(const std::vector<SampleReading>& readings, int64_t cap) {
    std::map<std::string, size_t> counts;
    std::vector<std::optional<int64_t>> positions;
    for (const auto& reading : readings) {
        if (const auto* corrected = reading.get<SampleReading::Corrected>()) {
            ++counts[corrected->to];
            positions.push_back(corrected->rank);
        }
    }
    size_t most = 0;
    for (const auto& [term, count] : counts)
        most = std::max(most, count);
    // The latest of the most frequent terms wins a tie.
    const std::string* term = nullptr;
    // Each match overwrites the one before, so for the terms a, b, b, a, both seen twice, the
    // result is a. The pointer refers into readings, not into a copy.
    for (const auto& reading : readings) {
        if (const auto* corrected = reading.get<SampleReading::Corrected>();
            corrected && counts[corrected->to] == most)
            term = &corrected->to;
    }
    const auto result = median(positions, cap);
    return ObservationStatus::corrected(*term, result ? std::optional<int64_t>(result->rank) : std::nullopt);
}

}  // namespace

std::optional<ObservationStatus> combine(const std::vector<SampleReading>& readings, int64_t cap) {
    if (readings.empty())
        return std::nullopt;
    const size_t corrections =
        static_cast<size_t>(std::count_if(readings.begin(), readings.end(), [](const auto& reading) {
            return reading.template get<SampleReading::Corrected>() != nullptr;
        }));
    // A tie goes to the measured branch: 2 corrected of 4 (4 >= 4) are passed over, 2 of 3 (3 < 4)
    // decide the day.
    if (readings.size() >= 2 * corrections)
        return measuredBranch(readings, cap);
    return correctedBranch(readings, cap);
}

}  // namespace quorvel::SampleAggregator
