#pragma once
// The overview of one tracked app on one day: key figures now and a week before, one row per
// tracked phrase, the largest moves with their 30-day traces, and the store's download figures.
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/DeveloperAccounts/StoreDownloads.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/HistoryStatus.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/SeriesPoint.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"

namespace quorvel {

// One figure now and a week earlier.
struct KeyFigure {
    std::optional<int64_t> now{};
    std::optional<int64_t> weekAgo{};
    bool lowerIsBetter = false;

    // Positive for an improvement; none unless both values are there.
    std::optional<int64_t> change() const {
        if (!now || !weekAgo)
            return std::nullopt;
        return lowerIsBetter ? *weekAgo - *now : *now - *weekAgo;
    }

    bool operator==(const KeyFigure&) const = default;
};

struct KeywordRow {
    int64_t phraseID = 0;
    std::string keyword{};
    std::string country{};
    std::optional<ObservationStatus> status{};
    std::optional<int64_t> rank{};    // when status is measured
    std::optional<int64_t> change{};  // places gained over about a week, 0 within the samples' spread
    std::optional<int64_t> best{};    // the best measured final rank ever
    std::optional<int64_t> popularity{};
    std::optional<Competition> competition{};
    std::optional<PopularityEstimate> estimate{};

    // Apple's figure where there is one, else the estimate.
    std::optional<PopularityFigure> figure() const;
    int64_t id() const { return phraseID; }
    std::optional<int64_t> difficulty() const {
        if (!competition)
            return std::nullopt;
        return Competition::difficulty(competition->medianReviews);
    }

    bool operator==(const KeywordRow&) const = default;
};

struct OverviewModel {
    TrackedApp app{};
    Day day{};
    int64_t keywords = 0;
    int64_t countries = 0;
    std::optional<Day> firstDay{};
    KeyFigure topTen{};
    KeyFigure ranked{};
    KeyFigure averageRank{std::nullopt, std::nullopt, true};
    std::optional<StoreDownloads> downloads{};
    std::optional<HistoryStatus> trafficStatus{};
    std::vector<Move> ups{};
    std::vector<Move> downs{};
    std::map<int64_t, std::vector<SeriesPoint>> traces{};
    std::vector<KeywordRow> rows{};

    bool operator==(const OverviewModel&) const = default;
};

}  // namespace quorvel
