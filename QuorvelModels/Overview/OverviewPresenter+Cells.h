#pragma once
// The small cells the overview's sections and the keyword pages share: a rank sparkline, one
// category chart as a cell, and the coloured cell of a signed rank change. Pure functions of their
// arguments.
//
// OverviewPresenter is a namespace: the presenter keeps no state, and its page, sections and these
// cells are declared in files of their own beside this one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ChartCard.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Measurement/SeriesPoint.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Overview/Chart.h"
#include "QuorvelModels/Overview/Trace.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel::OverviewPresenter {

// A rank change as shown in a table cell.
struct Change {
    std::string text{};
    Hue hue = Hue::graphite;
    std::optional<Ph> glyph{};
    std::optional<std::string> help{};
    bool figure = false;  // `text` is a signed number of places, set in figures

    bool operator==(const Change&) const = default;
};

// The rank of each measured day, nothing for any other day; a gap where the measurement failed or
// was skipped.
Trace trace(const std::vector<SeriesPoint>& points, Hue hue);
// The cell of one chart line: its rank or why there is none, the week's move and the trace.
Chart cell(const ChartLine& line);
// Places gained (positive) or lost; the dash when the change is not known, "=" for none.
Change changeCell(std::optional<int64_t> change);

// {text, hue, glyph?, help?, figure}.
void to_json(JSON& json, const Change& change);
void write(JSONStream& out, const Change& change);

}  // namespace quorvel::OverviewPresenter
