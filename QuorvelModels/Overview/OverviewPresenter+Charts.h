/*
 * Holds the two sections as values ready to show, with texts already worded and numbers already
 * formatted. rating() and category() fill them from the read models, and the to_json overloads
 * turn them into JSON. An optional member is absent when the section has nothing to show for it.
 */
#pragma once
// The rating chart and category chart sections of the overview page: titles, legends, notes and
// empty states around their layouts. Nothing here fails.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ChartCard.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/ReadModels/RatingChart.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Overview/CategoryChartLayout.h"
#include "QuorvelModels/Overview/ChartRow.h"
#include "QuorvelModels/Overview/Line.h"
#include "QuorvelModels/Overview/RatingChartLayout.h"

namespace quorvel::OverviewPresenter {

struct Rating {
    struct Point {
        // A share of the 84 days, taken at the middle of the day.
        double x = 0;
        std::string day;
        std::string value;
        bool operator==(const Point&) const = default;
    };
    std::string title;
    std::string scope;
    std::optional<RatingChartLayout> layout{};
    std::string outOfFive;
    std::vector<Point> points{};
    std::string newRatings;
    // Set by rating() exactly when the layout is absent.
    std::optional<std::string> empty{};
    Ph emptyGlyph = Ph::star;
    bool opens = false;
    bool operator==(const Rating&) const = default;
};

struct Category {
    std::string title;
    std::string help;
    std::optional<std::string> scope{};
    std::optional<std::string> showAll{};
    std::string showLess;
    // Why no layout is shown; absent when there is one.
    std::optional<Line> quiet{};
    std::optional<std::string> quietHelp{};
    std::optional<CategoryChartLayout> layout{};
    // Digits without a "#"; the ordinal ending is in suffix.
    std::optional<std::string> rank{};
    std::optional<std::string> suffix{};
    std::optional<std::string> hatched{};
    std::string lastDays;
    std::string mainChart;
    std::string grossingChart;
    // One row per country, in the card's order.
    std::vector<ChartRow> rows{};
    bool operator==(const Category&) const = default;
};

Rating rating(const std::optional<RatingChart>& chart, bool opens);
Category category(const CategoryChartsCard& card);

void to_json(JSON& json, const Rating::Point& point);
void to_json(JSON& json, const Rating& rating);
void to_json(JSON& json, const Category& category);

}  // namespace quorvel::OverviewPresenter
