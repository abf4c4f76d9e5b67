#pragma once
// Everything the keyword page shows of one tracked phrase of an app: the reading of the day, its
// series, best rank, 7-day change, search results with their movement, listing changes, the
// experiment of its country, popularity, competition and how the reading was measured.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuorvelCore/Competitors/ExperimentProgress.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/Concept.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/ChangeEvent.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/SeriesPoint.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "QuorvelCore/Records/Search/SearchPage.h"

namespace quorvel {

struct BestRank {
    int64_t rank = 0;
    Day day{};  // the first day it was reached

    bool operator==(const BestRank&) const = default;
};

// How a search result moved since the comparison day.
struct Movement {
    enum class Kind { up, down, isNew, same, unknown };
    Kind kind = Kind::unknown;
    int64_t places = 0;  // for up and down

    static Movement up(int64_t places) { return {Kind::up, places}; }
    static Movement down(int64_t places) { return {Kind::down, places}; }
    static Movement isNew() { return {Kind::isNew, 0}; }
    static Movement same() { return {Kind::same, 0}; }
    static Movement unknown() { return {Kind::unknown, 0}; }

    bool operator==(const Movement&) const = default;
};

struct SerpRow {
    int64_t rank = 0;  // from 1
    SearchEntry entry{};
    bool isMine = false;
    Movement movement{};
    std::optional<AppFace> face{};

    bool operator==(const SerpRow&) const = default;
};

struct Provenance {
    std::vector<std::string> lines{};

    bool operator==(const Provenance&) const = default;
};

struct KeywordDetailModel {
    TrackedApp app{};
    Phrase phrase{};
    std::string concept_{};  // the concept's label, else the phrase text
    std::optional<ObservationStatus> current{};
    std::optional<Day> currentDay{};
    std::optional<int64_t> currentSamplesSoFar{};
    std::optional<int64_t> delta7{};
    std::optional<BestRank> best{};
    std::vector<SeriesPoint> series{};
    std::vector<SerpRow> serp{};
    std::vector<ChangeEvent> changes{};
    std::optional<ExperimentProgress> experiment{};
    std::optional<Provenance> provenance{};
    std::optional<int64_t> popularity{};
    std::optional<Competition> competition{};
    std::optional<PopularityReading> popularityReading{};
    std::optional<PopularityEstimate> estimate{};

    // Apple's figure where there is one, else the estimate.
    std::optional<PopularityFigure> figure() const;

    bool operator==(const KeywordDetailModel&) const = default;
};

}  // namespace quorvel
