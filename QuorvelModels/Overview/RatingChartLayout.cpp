/*
 * Turns a rating chart's readings and weekly counts into fractions of the drawing area, with the
 * texts around them. The vertical range is settled first, from the app's and the competitor's
 * ratings together, because both lines are then scaled by it and would not be comparable
 * otherwise. Both also count their days from the chart's first day. The bars are independent of
 * that range and are measured against the busiest week.
 */
#include "QuorvelModels/Overview/RatingChartLayout.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace {

std::string ratingText(const RatingReading& reading) {
    return Strings::decimal(reading.rating, reading.exact ? 2 : 1);
}

// Splits the readings into separate lines wherever the silence is too long. Readings must come in
// day order, since a step backwards gives a negative distance and never starts a new line; high
// must differ from low, which the caller's range ensures.
std::vector<std::vector<RatingChartLayout::Point>> segments(const std::vector<RatingReading>& readings,
                                                            const Day& first, double low, double high) {
    std::vector<std::vector<RatingChartLayout::Point>> result;
    const RatingReading* previous = nullptr;
    for (const RatingReading& reading : readings) {
        // The half day puts a point in the middle of its day: day 0 lies at 0.5/84, day 83 at
        // 83.5/84.
        const RatingChartLayout::Point point{
            (static_cast<double>(RatingChartLayout::days(first, reading.day)) + 0.5) /
                static_cast<double>(RatingChartLayout::span),
            (reading.rating - low) / (high - low)};
        // Readings on days 0 and 4 share a line; on days 0 and 5 they are drawn apart.
        if (!previous ||
            RatingChartLayout::days(previous->day, reading.day) > RatingChartLayout::longestBreak)
            result.emplace_back();
        result.back().push_back(point);
        previous = &reading;
    }
    return result;
}

}  // namespace

int64_t RatingChartLayout::days(const Day& from, const Day& to) {
    using namespace std::chrono;
    const auto civil = [](const Day& day) {
        return year_month_day{year(static_cast<int>(day.year)), month(static_cast<unsigned>(day.month)),
                              std::chrono::day(static_cast<unsigned>(day.day))};
    };
    const year_month_day a = civil(from), b = civil(to);
    // A date such as 30 February is caught here, before the conversion to sys_days, and counts as
    // no distance.
    if (!a.ok() || !b.ok())
        return 0;
    return (sys_days(b) - sys_days(a)).count();
}

RatingChartLayout RatingChartLayout::of(const RatingChart& chart) {
    RatingChartLayout layout;
    const RatingReading* latest = chart.latest();
    layout.value = latest ? ratingText(*latest) : "—";
    if (chart.change) {
        const double change = chart.change->rating;
        layout.move =
            Move{Strings::OverviewScale::ratingMove(change, chart.change->digits), ChartMove::hueOf(change)};
    }
    // A competitor without readings gets no legend, and its line below comes out empty.
    if (chart.competitor)
        if (const RatingReading* theirs = chart.competitor->latest())
            layout.competitorLegend = Strings::OverviewScale::competitorRating(
                chart.competitor->app.displayName(), ratingText(*theirs));
    if (chart.keptSince)
        layout.keptSince = Strings::OverviewScale::keptSince(*chart.keptSince);
    const std::string country = Strings::countryName(chart.country);
    layout.place = Strings::OverviewScale::ratingIn(country);

    // Computed in this order in doubles: the borderline cases depend on it.
    std::vector<double> ratings;
    for (const RatingReading& reading : chart.readings)
        ratings.push_back(reading.rating);
    if (chart.competitor)
        for (const RatingReading& reading : chart.competitor->readings)
            ratings.push_back(reading.rating);
    // Without ratings the range falls back to 4 to 5, as min_element on an empty list has nothing
    // to point to.
    const double min = ratings.empty() ? 4.0 : *std::min_element(ratings.begin(), ratings.end());
    const double max = ratings.empty() ? 5.0 : *std::max_element(ratings.begin(), ratings.end());
    double lo = std::floor(min * 10) / 10;
    double hi = std::ceil(max * 10) / 10;
    // Ratings from 4.32 to 4.37 round outwards to 4.3 and 4.4, which is too tight. The range is
    // widened around the middle, 4.35, to 4.2 and 4.4.
    if (hi - lo < 0.2) {
        lo = std::floor(((lo + hi) / 2 - 0.1) * 10) / 10;
        hi = lo + 0.2;
    }
    layout.low = std::max(lo, 0.0);
    // The cap at 5 may narrow the range again: ratings of 5.0 alone give 4.9 to 5.0, still wide
    // enough to divide by.
    layout.high = std::min(std::max(hi, layout.low + 0.1), 5.0);
    layout.lowLabel = Strings::decimal(layout.low, 1);
    layout.highLabel = Strings::decimal(layout.high, 1);

    layout.line = segments(chart.readings, chart.first, layout.low, layout.high);
    if (chart.competitor)
        layout.competitor = segments(chart.competitor->readings, chart.first, layout.low, layout.high);

    int64_t peak = 0;
    for (const RatingChart::Week& week : chart.weeks)
        if (week.added)
            peak = std::max(peak, *week.added);
    const double n = static_cast<double>(chart.weeks.size());
    for (size_t i = 0; i < chart.weeks.size(); ++i) {
        const RatingChart::Week& week = chart.weeks[i];
        // A week without a count draws no bar but keeps its slot, because the index still
        // advances.
        if (!week.added)
            continue;
        const double index = static_cast<double>(i);
        // Each bar fills the middle 60 percent of its slot: of 12 weeks, the third runs from
        // 2.2/12 to 2.8/12. A peak of 0 gives flat bars instead of a division by zero.
        layout.bars.push_back({(index + 0.2) / n, (index + 0.8) / n,
                               peak > 0 ? static_cast<double>(*week.added) / static_cast<double>(peak) : 0.0,
                               Strings::OverviewScale::weekBar(*week.added, Strings::shortDay(week.first))});
    }
    layout.summary = Strings::OverviewScale::ratingSummary(layout.value, country);
    return layout;
}

void to_json(JSON& json, const RatingChartLayout::Bar& bar) {
    json = JSON::object();
    json["x0"] = bar.x0;
    json["x1"] = bar.x1;
    json["height"] = bar.height;
    json["help"] = bar.help;
}

void to_json(JSON& json, const RatingChartLayout& layout) {
    json = JSON::object();
    json["value"] = layout.value;
    putOptional(json, "move", layout.move);
    putOptional(json, "competitorLegend", layout.competitorLegend);
    putOptional(json, "keptSince", layout.keptSince);
    json["place"] = layout.place;
    json["low"] = layout.low;
    json["high"] = layout.high;
    json["lowLabel"] = layout.lowLabel;
    json["highLabel"] = layout.highLabel;
    json["line"] = layout.line;
    json["competitor"] = layout.competitor;
    json["bars"] = layout.bars;
    json["summary"] = layout.summary;
}

}  // namespace quorvel
