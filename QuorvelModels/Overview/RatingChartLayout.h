#pragma once
// The geometry of the overview's rating chart: the app's store rating each day over twelve weeks
// on a tight vertical scale, one competitor's rating as a second line, and the new ratings of each
// week as bars. x is a fraction of the width, y a fraction from `low` (0) to `high` (1), a bar's
// height a fraction of the tallest bar.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelModels/Overview/ChartMove.h"
#include "QuorvelModels/Overview/ChartPoint.h"

namespace quorvel {

struct RatingChartLayout {
    // The days the chart spans, and the longest silence between two readings of one segment.
    static constexpr int64_t span = 84;
    static constexpr int64_t longestBreak = 4;

    using Point = ChartPoint;
    using Move = ChartMove;

    struct Bar {
        double x0 = 0;
        double x1 = 0;
        double height = 0;
        std::string help{};

        bool operator==(const Bar&) const = default;
    };

    std::string value{};  // the latest rating
    std::optional<Move> move{};
    std::optional<std::string> competitorLegend{};
    std::optional<std::string> keptSince{};
    std::string place{};
    double low = 0;
    double high = 0;
    std::string lowLabel{};
    std::string highLabel{};
    std::vector<std::vector<Point>> line{};
    std::vector<std::vector<Point>> competitor{};
    std::vector<Bar> bars{};
    std::string summary{};

    // For a chart with at least one reading; the rating section shows its empty state otherwise.
    static RatingChartLayout of(const RatingChart& chart);

    // Whole days from one day to another (negative when `to` is earlier); 0 for a day that is not a
    // real date.
    static int64_t days(const Day& from, const Day& to);

    bool operator==(const RatingChartLayout&) const = default;
};

void to_json(JSON& json, const RatingChartLayout::Bar& bar);
void to_json(JSON& json, const RatingChartLayout& layout);

}  // namespace quorvel
