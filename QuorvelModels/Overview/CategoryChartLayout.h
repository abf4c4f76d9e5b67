#pragma once
// The geometry of an app's rank in one store category chart over the card's 28 days: the rank line
// as segments and hatched gaps on the days whose reading is missing, failed or skipped. x is a
// fraction of the width, y a fraction from `best` (0) to `worst` (1).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/AppStore/ChartCard.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelModels/Overview/ChartMove.h"
#include "QuorvelModels/Overview/ChartPoint.h"

namespace quorvel {

struct CategoryChartLayout {
    using Point = ChartPoint;
    using Move = ChartMove;

    std::string title{};  // category and chart
    std::string scope{};  // country and period
    std::optional<int64_t> rank{};
    std::optional<Move> move{};
    int64_t best = 1;
    int64_t worst = 12;
    std::vector<std::vector<Point>> line{};
    std::vector<std::array<double, 2>> gaps{};  // [from, to] of x
    std::string summary{};

    static CategoryChartLayout of(const ChartLine& line, std::string_view category);

    bool operator==(const CategoryChartLayout&) const = default;
};

void to_json(JSON& json, const CategoryChartLayout& layout);

}  // namespace quorvel
