#pragma once
// Statuses counted by rank band, the summary of a country's column or a market's keywords.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

struct Bands {
    int64_t top10 = 0;
    int64_t top50 = 0;
    int64_t beyond = 0;
    int64_t absent = 0;  // not ranked
    int64_t corrected = 0;
    int64_t noMeasure = 0;  // no status, suspect, failed or skipped

    Bands() = default;
    // Measured 1-10, 11-50 and deeper; not ranked; corrected; everything else as no measure.
    explicit Bands(const std::vector<std::optional<ObservationStatus>>& statuses);

    // A band as the page shows it, with its label for a count of one and for any other count.
    struct Shown {
        enum class Kind { top10, top50, beyond, absent, corrected };
        Kind kind = Kind::top10;
        std::string one{};
        std::string many{};
        // `one` for a count of exactly 1, else `many`.
        const std::string& label(int64_t count) const { return count == 1 ? one : many; }
        bool operator==(const Shown&) const = default;
    };
    // The bands to show for a store of that search depth: top 10, top 50 (or the depth when
    // shallower), beyond only for a depth of 51 or more, absent and corrected; no-measure has none.
    static std::vector<Shown> shown(int64_t cap);
    // The band's count.
    int64_t count(Shown::Kind kind) const;

    bool operator==(const Bands&) const = default;
};

struct CountryBands {
    std::string country{};
    Bands bands{};

    bool operator==(const CountryBands&) const = default;
};

}  // namespace quorvel
