/*
 * Turns a run of day points into chart geometry: equal columns first, then the vertical scale from
 * the highest top-ten count, the date labels, the listing changes and the summary. Labels and
 * changes take their x from the columns, so the columns must be built before them. reading later
 * works from the finished layout alone, matching changes to a column by day.
 */
#include "QuorvelModels/Overview/TopTenChartLayout.h"

#include <algorithm>
#include <array>
#include <map>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

namespace {

// At most four steps up to the top; past the ladder the step stays 1000 and the ticks grow.
int64_t stepFor(int64_t peak) {
    constexpr std::array<int64_t, 10> ladder = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    // The division rounds up, so it counts the steps needed to reach the peak. For a peak of 23,
    // step 5 needs five and is passed over; step 10 needs three and is taken.
    for (int64_t step : ladder)
        if ((peak + step - 1) / step < 5)
            return step;
    return ladder.back();
}

}  // namespace

TopTenChartLayout TopTenChartLayout::of(const TopTenDays& days, int64_t span,
                                        const std::optional<std::string>& country) {
    TopTenChartLayout layout;
    layout.span = span;

    const std::vector<DayPoint> points = days.points(span, country);
    const double n = static_cast<double>(points.size());
    std::map<Day, size_t> columnOfDay;
    for (size_t i = 0; i < points.size(); ++i) {
        const DayPoint& point = points[i];
        // With four points the second column runs from 0.25 to 0.5. One column's x1 and the next
        // one's x0 come from the same division, so the edges meet exactly. With no points the loop
        // does not run and nothing is divided by zero.
        layout.columns.push_back({point.day, static_cast<double>(i) / n, static_cast<double>(i + 1) / n,
                                  point.top10, point.top3, point.gap});
        columnOfDay.emplace(point.day, i);
    }

    // Starting from 1 keeps the axis from collapsing when no day has a count or the counts are all
    // 0: step and top are then 1, with ticks 0 and 1.
    int64_t peak = 1;
    for (const DayPoint& point : points)
        if (point.top10)
            peak = std::max(peak, *point.top10);
    const int64_t step = stepFor(peak);
    // The peak is rounded up to a whole step so that the last tick lands on top: 23 with step 10
    // gives 30 and the ticks 0, 10, 20, 30.
    layout.top = std::max(step, (peak + step - 1) / step * step);
    for (int64_t tick = 0; tick <= layout.top; tick += step)
        layout.ticks.push_back(tick);

    if (!layout.columns.empty()) {
        layout.dates.push_back({0, Strings::shortDay(layout.columns.front().day), Anchor::leading});
        for (size_t i = 1; i < layout.columns.size(); ++i) {
            const Column& column = layout.columns[i];
            const double mid = (column.x0 + column.x1) / 2;
            // Between the two end labels only the first of a month is named, and not in the outer
            // tenths, where it would crowd them. Of 30 columns, index 2 has its centre at 0.083
            // and gets no label; index 3, at 0.117, can have one.
            if (column.day.day == 1 && mid > 0.1 && mid < 0.9)
                layout.dates.push_back({mid, Strings::shortDay(column.day), Anchor::center});
        }
        layout.dates.push_back({1, Strings::shortDay(layout.columns.back().day), Anchor::trailing});
    }

    for (const ChartEvent& change : days.events(span, country)) {
        auto found = columnOfDay.find(change.day);
        // A change on a day without a column has no place on the axis and is left out.
        if (found == columnOfDay.end())
            continue;
        const Column& column = layout.columns[found->second];
        layout.events.push_back({change.id(), change.day, (column.x0 + column.x1) / 2,
                                 change.isYours() ? Hue::ink : Hue::graphite, change.label()});
    }

    // The first and last days with a count, which need not be the ends of the span. Both are set
    // together, so testing first also covers last; with one measured day they are equal.
    std::optional<int64_t> first, last;
    for (const DayPoint& point : points)
        if (point.top10) {
            if (!first)
                first = point.top10;
            last = point.top10;
        }
    layout.summary = first ? Strings::OverviewScale::chartSummary(span, *first, *last)
                           : Strings::OverviewScale::noDayYet();

    // The emptiness test must come before front(). A span that opens on the first measured day
    // itself gets no note, because the comparison is strict.
    if (!days.measuredBefore && days.firstMeasured && !points.empty() &&
        points.front().day < *days.firstMeasured)
        layout.since = Strings::OverviewScale::measuredSince(Strings::shortDay(*days.firstMeasured));
    return layout;
}

std::vector<std::string> TopTenChartLayout::reading(const Column& column) const {
    const std::string dayText = Strings::shortDay(column.day);
    std::vector<std::string> lines;
    // Counts take precedence over the gap flag; a day with neither is still waiting for its
    // measurement.
    if (column.top10 && column.top3)
        lines.push_back(Strings::OverviewScale::dayReading(dayText, *column.top10, *column.top3));
    else if (column.gap)
        lines.push_back(Strings::OverviewScale::dayGap(dayText));
    else
        lines.push_back(Strings::OverviewScale::dayWaiting(dayText));
    for (const Event& event : events)
        if (event.day == column.day)
            lines.push_back(event.label);
    return lines;
}

namespace TopTenAnchors {

std::string_view rawValue(TopTenChartLayout::Anchor anchor) {
    switch (anchor) {
        case TopTenChartLayout::Anchor::leading:
            return "leading";
        case TopTenChartLayout::Anchor::center:
            return "center";
        case TopTenChartLayout::Anchor::trailing:
            break;
    }
    return "trailing";
}

}  // namespace TopTenAnchors

void to_json(JSON& json, const TopTenChartLayout::Column& column) {
    json = JSON::object();
    json["day"] = column.day;
    json["x0"] = column.x0;
    json["x1"] = column.x1;
    putOptional(json, "top10", column.top10);
    putOptional(json, "top3", column.top3);
    json["gap"] = column.gap;
}

void to_json(JSON& json, const TopTenChartLayout::DateLabel& label) {
    json = JSON::object();
    json["x"] = label.x;
    json["text"] = label.text;
    json["anchor"] = std::string(TopTenAnchors::rawValue(label.anchor));
}

void to_json(JSON& json, const TopTenChartLayout::Event& event) {
    json = JSON::object();
    json["id"] = event.id;
    json["day"] = event.day;
    json["x"] = event.x;
    json["hue"] = event.hue;
    json["label"] = event.label;
}

void to_json(JSON& json, const TopTenChartLayout& layout) {
    json = JSON::object();
    json["span"] = layout.span;
    json["columns"] = layout.columns;
    json["top"] = layout.top;
    json["ticks"] = layout.ticks;
    json["dates"] = layout.dates;
    json["events"] = layout.events;
    json["summary"] = layout.summary;
    putOptional(json, "since", layout.since);
}

}  // namespace quorvel
