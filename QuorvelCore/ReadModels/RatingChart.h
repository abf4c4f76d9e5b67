#pragma once
// Twelve weeks of an app's star rating in its main country, the new ratings of each week, the
// change over the period and the rating line of one competitor; and the overview's trends that
// bundle it with the daily top-10 record.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/ReadModels/RatingTrend.h"
#include "QuorvelCore/ReadModels/TopTenDays.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"

namespace quorvel {

class QuorvelDatabase;

struct RatingChart {
    static constexpr int64_t weekCount = 12;

    struct Week {
        Day first{};
        Day last{};
        std::optional<int64_t> added{};  // ratings added during the week, when it can be told

        bool operator==(const Week&) const = default;
    };

    struct Competitor {
        TrackedApp app{};
        std::vector<RatingReading> readings{};  // never empty

        const RatingReading* latest() const { return readings.empty() ? nullptr : &readings.back(); }

        bool operator==(const Competitor&) const = default;
    };

    int64_t appID = 0;
    std::string country{};
    Day first{};  // today minus 83 days
    Day today{};
    std::vector<RatingReading> readings{};
    std::vector<Week> weeks{};
    std::optional<Competitor> competitor{};
    std::optional<Day> keptSince{};  // the earliest stored reading, when it lies after `first`
    std::optional<RatingChange> change{};

    const RatingReading* latest() const { return readings.empty() ? nullptr : &readings.back(); }

    // None for an app without id or without readings of its main country in the 84 days. Throws the
    // database's error.
    static std::optional<RatingChart> read(const QuorvelDatabase& db, const TrackedApp& app, Day today);
    // The same with the competitor set given by the caller, asked for only when the chart has
    // readings to compare with.
    static std::optional<RatingChart> read(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                                           const std::function<std::set<int64_t>()>& competitorsOf);

    bool operator==(const RatingChart&) const = default;
};

struct OverviewTrends {
    int64_t appID = 0;
    TopTenDays days{};
    std::optional<RatingChart> rating{};

    // Throws StorageError::corrupt("app without id") for an app without id, else the first error of
    // either read.
    static OverviewTrends read(const QuorvelDatabase& db, const TrackedApp& app, Day today);
    // The same over the reads the overview page shares, for its app and day.
    static OverviewTrends read(const QuorvelDatabase& db, const ReadModels::SharedReads& shared);

    bool operator==(const OverviewTrends&) const = default;
};

}  // namespace quorvel
