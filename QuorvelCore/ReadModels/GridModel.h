#pragma once
// The keyword-by-country grid of an app on one day: one cell per tracked phrase, rows per keyword
// idea (concept), columns per country.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"

namespace quorvel {

// What a phrase shows on a day: the day's final, else the previous day's final (unless it failed or
// was skipped while today has samples), else today's latest usable sample.
struct GridCell {
    int64_t phraseID = 0;
    std::string phrase{};
    std::optional<ObservationStatus> status{};
    Day day{};                              // the day `status` belongs to
    std::optional<int64_t> samplesSoFar{};  // only when `status` is one of today's samples

    bool operator==(const GridCell&) const = default;
};

struct GridRow {
    int64_t conceptID = 0;
    std::string concept_{};                   // the concept's label ("concept" is a C++ keyword)
    std::map<std::string, GridCell> cells{};  // by country, at most one per country

    bool operator==(const GridRow&) const = default;
};

struct GridModel {
    std::vector<std::string> columns{};  // country codes in the country order
    std::vector<GridRow> rows{};         // by ascending concept id

    bool operator==(const GridModel&) const = default;
};

}  // namespace quorvel
