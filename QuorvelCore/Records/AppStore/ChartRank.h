#pragma once
// One day's place of an own App Store app in one top chart of its category in one country: the
// record of a row of table chart_rank. The charts job writes them, the chart card reads them.
#include <cstdint>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/AppStore/ChartKind.h"
#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

struct ChartRank {
    Day day{};                             // the day the chart was read for
    int64_t appID = 0;                     // table app
    std::string country{};                 // as written in the market that brought the app in
    ChartKind chart = ChartKind::topFree;  // stored as "free", "paid", "grossing"
    int64_t genre = 0;                     // the genre whose chart was read
    std::optional<std::string> genreName{};
    std::optional<int64_t> rank{};  // absent when the app is not among the chart's entries
    int64_t listed = 0;             // how many entries the chart held
    Instant readAt{};

    bool operator==(const ChartRank&) const = default;
};

}  // namespace quorvel
