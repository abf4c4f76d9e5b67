#pragma once
// The lines that say what the shown niche reading did and is doing: when it was read and what it
// measured, the progress of a running search, how the last run ended, and the note shown when
// nothing lies in the map's open ground. Pure functions in the interface language.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel::NicheStatus {

// One status line: graphite informs, loss blocks.
struct Line {
    std::string text{};
    Hue hue = Hue::graphite;
    bool blocking() const { return hue == Hue::loss; }
    bool operator==(const Line&) const = default;
};

struct Progress {
    std::string phase{};
    std::string count{};  // "done of total"
    double fraction = 0;  // done / total within 0 ... 1; 0 without a total
    bool operator==(const Progress&) const = default;
};

// When the run was read and what it measured; none without a run.
std::optional<std::string> lastReading(const std::optional<NicheFinder::Run>& run, const Day& today,
                                       const Calendar& calendar);
Progress progress(const NicheFinder::Progress& progress);
// `session`: how the last run started from the page ended; `failure`: the text of its error.
std::optional<Line> ending(std::optional<NicheFinder::Ending> session,
                           const std::optional<std::string>& failure,
                           const std::optional<NicheFinder::Run>& run, bool running, const Day& today);
// Why the map's open ground is empty, once something is plotted and no search runs.
std::optional<std::string> openGroundNote(const std::vector<NicheFinder::Phrase>& phrases, bool running);

void to_json(JSON& json, const Line& line);
void to_json(JSON& json, const Progress& progress);

}  // namespace quorvel::NicheStatus
