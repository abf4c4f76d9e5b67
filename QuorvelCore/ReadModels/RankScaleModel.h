#pragma once
// Where each tracked keyword of an overview ranks today on a logarithmic axis from rank 1 to the
// depth the store's search is read to, the keywords without a rank and why, and a count per band.
// Computed from an OverviewModel; reads nothing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/RankSegment.h"

namespace quorvel {

struct RankScaleModel {
    static constexpr int64_t bigMove = 3;

    struct Needle {
        int64_t phraseID = 0;
        std::string keyword{};
        std::string country{};
        int64_t rank = 0;
        std::optional<int64_t> move{};

        RankSegment segment() const { return RankSegments::of(rank); }
        bool movedFar() const { return move && (*move >= bigMove || *move <= -bigMove); }

        bool operator==(const Needle&) const = default;
    };

    enum class Reason { notInFirst, corrected, suspect, notMeasured, measuring };

    struct Unranked {
        int64_t phraseID = 0;
        std::string keyword{};
        std::string country{};
        Reason reason = Reason::measuring;

        bool operator==(const Unranked&) const = default;
    };

    struct ReasonCount {
        Reason reason = Reason::measuring;
        int64_t count = 0;

        bool operator==(const ReasonCount&) const = default;
    };

    std::optional<int64_t> appID{};
    int64_t cap = 0;
    std::optional<std::string> country{};
    std::vector<std::string> countries{};
    std::vector<Needle> needles{};
    std::vector<Unranked> unranked{};
    std::map<RankSegment, int64_t> counts{};
    std::vector<ReasonCount> reasons{};

    // One country's keywords, or every country's when the code is absent or not among the rows'.
    static RankScaleModel of(const OverviewModel& overview, const std::optional<std::string>& country);

    int64_t total() const { return static_cast<int64_t>(needles.size() + unranked.size()); }
    int64_t ranked() const { return static_cast<int64_t>(needles.size()); }
    int64_t topTen() const;
    std::string summary() const;

    // ln(rank) / ln(cap) with the rank clamped to 1...cap; 0 for a cap below 2.
    static double position(double rank, int64_t cap);
    static std::vector<int64_t> majorTicks(int64_t cap);
    static std::vector<int64_t> minorTicks(int64_t cap);
    static std::string words(Reason reason, int64_t cap);

    bool operator==(const RankScaleModel&) const = default;
};

}  // namespace quorvel
