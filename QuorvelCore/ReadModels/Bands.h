#pragma once
// Statuses counted by rank band, the summary of a country's column or a market's keywords.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/ObservationStatus.h"

namespace quorvel {

struct Bands {
    int64_t top10 = 0;
    int64_t top50 = 0;
    int64_t beyond = 0;
    int64_t absent = 0;     // not ranked
    int64_t corrected = 0;
    int64_t noMeasure = 0;  // no status, suspect, failed or skipped

    Bands() = default;
    // Measured 1-10, 11-50 and deeper; not ranked; corrected; everything else as no measure.
    explicit Bands(const std::vector<std::optional<ObservationStatus>>& statuses);

    bool operator==(const Bands&) const = default;
};

struct CountryBands {
    std::string country{};
    Bands bands{};

    bool operator==(const CountryBands&) const = default;
};

}  // namespace quorvel
