/*
 * Turns measured ranks into small display values: cell() takes a chart line's rank, note and move
 * and calls trace() for its sparkline, while changeCell() maps one signed change to text, colour
 * and glyph. A Change is then written through put(), which serves both the JSON tree and the JSON
 * stream, so the two carry the same fields.
 */
#include "QuorvelModels/Overview/OverviewPresenter+Cells.h"

#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Charts.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Today.h"

namespace quorvel::OverviewPresenter {

Trace trace(const std::vector<SeriesPoint>& points, Hue hue) {
    Trace result;
    result.hue = hue;
    result.ranks.reserve(points.size());
    result.gaps.reserve(points.size());
    // Both lists get one entry per point, so an index means the same day in each. A point without
    // a status adds no rank and no gap.
    for (const SeriesPoint& point : points) {
        const ObservationStatus::Measured* measured =
            point.status ? point.status->get<ObservationStatus::Measured>() : nullptr;
        result.ranks.push_back(measured ? std::optional<int64_t>(measured->rank) : std::nullopt);
        result.gaps.push_back(point.status && (point.status->get<ObservationStatus::Failed>() ||
                                               point.status->get<ObservationStatus::Skipped>()));
    }
    return result;
}

Chart cell(const ChartLine& line) {
    Chart chart;
    chart.country = Strings::flag(line.country) + "  " + Strings::countryName(line.country);
    chart.trace = trace(line.trace, Hue::signal);
    // Without a rank the cell keeps its trace but has no top mark or move. A listed count of 0
    // gives the dash; 100 gives notIn(100).
    if (!line.rank) {
        if (line.listed < 1) {
            chart.note = "—";
            chart.noteHelp = Strings::Charts::emptyChart();
        } else {
            chart.note = Strings::Charts::notIn(line.listed);
        }
        return chart;
    }
    chart.rank = "#" + std::to_string(*line.rank);
    // Ranks 1 to 10 count as top.
    chart.top = *line.rank < 11;
    if (line.change) {
        const int64_t change = *line.change;
        // A change of 0 is still set as the delta, but gets no help text.
        chart.delta = change;
        if (change > 0)
            chart.deltaHelp = Strings::Today::gained(change);
        else if (change < 0)
            chart.deltaHelp = Strings::Today::lost(-change);
    }
    return chart;
}

Change changeCell(std::optional<int64_t> change) {
    if (!change)
        return Change{"—", Hue::graphite, std::nullopt, std::nullopt, false};
    if (*change == 0)
        return Change{"=", Hue::graphite, std::nullopt, std::nullopt, false};
    if (*change > 0)
        return Change{"+" + std::to_string(*change), Hue::gain, Ph::trendUp, Strings::Today::gained(*change),
                      true};
    // The minus comes from the number itself, while the help takes the count of places: -3 shows
    // "-3" and calls lost(3).
    return Change{std::to_string(*change), Hue::loss, Ph::trendDown, Strings::Today::lost(-*change), true};
}

namespace {

template <typename Out>
void put(Out& out, const Change& change) {
    out.beginObject(5);
    out.field("text", change.text).field("hue", Hues::rawValue(change.hue));
    if (change.glyph)
        out.field("glyph", rawValue(*change.glyph));
    out.optional("help", change.help).field("figure", change.figure);
    out.endObject();
}

}  // namespace

void to_json(JSON& json, const Change& change) {
    JSONTree tree(json);
    put(tree, change);
}

void write(JSONStream& out, const Change& change) {
    put(out, change);
}

}  // namespace quorvel::OverviewPresenter
