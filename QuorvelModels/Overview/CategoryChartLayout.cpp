/*
 * Turns a chart line's daily readings into a drawing in fractions, so the page can scale it to any
 * size. One pass collects the measured ranks and fixes the vertical scale; a second places each
 * day on that scale, splitting the line wherever a day has no rank.
 */
#include "QuorvelModels/Overview/CategoryChartLayout.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Charts.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

CategoryChartLayout CategoryChartLayout::of(const ChartLine& line, std::string_view category) {
    CategoryChartLayout layout;
    layout.title = Strings::OverviewScale::chartTitle(category, Strings::Charts::chart(line.chart));
    layout.scope =
        Strings::OverviewScale::chartScope(Strings::countryName(line.country), CategoryCharts::days);
    layout.rank = line.rank;
    // No known change leaves the move out, while a change of 0 still gives one, in graphite.
    if (line.change) {
        const int64_t change = *line.change;
        layout.move =
            Move{Strings::OverviewScale::placesMove(change), ChartMove::hueOf(static_cast<double>(change))};
    }

    std::vector<int64_t> ranks;
    for (const SeriesPoint& point : line.trace)
        if (point.status)
            if (const auto* measured = point.status->get<ObservationStatus::Measured>())
                ranks.push_back(measured->rank);
    const int64_t lo = ranks.empty() ? 1 : *std::min_element(ranks.begin(), ranks.end());
    const int64_t hi = ranks.empty() ? 10 : *std::max_element(ranks.begin(), ranks.end());
    // A sixth of the spread, at least 2 places, is left free on both sides. Ranks 12 to 30 give a
    // pad of 3, so best is 9 and worst 33; with no ranks, 1 and 10 give a scale of 1 to 12.
    const int64_t pad = std::max<int64_t>((hi - lo) / 6, 2);
    layout.best = std::max<int64_t>(lo - pad, 1);
    // At least 5 places apart, so the division by the range below cannot be by zero. A lone rank 1
    // gives a scale of 1 to 6.
    layout.worst = std::max(hi + pad, layout.best + 5);

    const size_t count = line.trace.size();
    const double n = static_cast<double>(std::max<size_t>(count, 1));
    // Stays at count when no day has a status, and then no gap is drawn.
    size_t firstKnown = count;
    for (size_t i = 0; i < count; ++i)
        if (line.trace[i].status) {
            firstKnown = i;
            break;
        }
    bool open = false;
    const double range = static_cast<double>(layout.worst - layout.best);
    for (size_t i = 0; i < count; ++i) {
        const std::optional<ObservationStatus>& status = line.trace[i].status;
        // Each day owns an equal slot of the width; a gap fills the slot and a rank sits in its
        // middle. On the scale 9 to 33, rank 12 has y = 3 / 24 = 0.125.
        const double x0 = static_cast<double>(i) / n, x1 = static_cast<double>(i + 1) / n;
        const auto* measured = status ? status->get<ObservationStatus::Measured>() : nullptr;
        if (measured) {
            if (!open)
                layout.line.emplace_back();
            layout.line.back().push_back(
                {(x0 + x1) / 2, static_cast<double>(measured->rank - layout.best) / range});
            open = true;
            continue;
        }
        // Before the first reading nothing is missed; a day with a status other than a rank is read
        // but not drawn.
        if (i > firstKnown && (!status || status->get<ObservationStatus::Failed>() ||
                               status->get<ObservationStatus::Skipped>()))
            layout.gaps.push_back({x0, x1});
        // Any day without a rank ends the segment, hatched or not, so the next rank starts a new
        // one.
        open = false;
    }

    // These are the first and last measured ranks in the trace's order, not the best and worst.
    layout.summary = ranks.empty()
                         ? layout.title
                         : Strings::OverviewScale::chartSummary(layout.title, ranks.front(), ranks.back());
    return layout;
}

void to_json(JSON& json, const CategoryChartLayout& layout) {
    json = JSON::object();
    json["title"] = layout.title;
    json["scope"] = layout.scope;
    putOptional(json, "rank", layout.rank);
    putOptional(json, "move", layout.move);
    json["best"] = layout.best;
    json["worst"] = layout.worst;
    json["line"] = layout.line;
    json["gaps"] = layout.gaps;
    json["summary"] = layout.summary;
}

}  // namespace quorvel
