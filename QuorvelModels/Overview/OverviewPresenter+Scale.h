#pragma once
// The first chart sections of the overview page: the rank scale with its country menu and the daily
// top-ten chart with the average position; and the action behind a click on a segment of the scale. The
// geometry comes from the layouts; these add the texts, menus and empty states around them. Nothing here
// fails.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/ReadModels/RankSegment.h"
#include "QuorvelCore/ReadModels/TopTenDays.h"
#include "QuorvelModels/Glyphs/Ph.h"
#include "QuorvelModels/Overview/Line.h"
#include "QuorvelModels/Overview/ScaleLayout.h"
#include "QuorvelModels/Overview/TopTenChartLayout.h"

namespace quorvel {

class AppModel;
struct OverviewModel;

namespace OverviewPresenter {

struct CountryMenu {
    struct Choice {
        std::string code;
        std::string title;
        bool operator==(const Choice&) const = default;
    };
    std::string label;
    std::string help;
    std::string all;
    std::optional<std::string> chosen{};
    std::vector<Choice> choices{};
    Ph glyph = Ph::globeHemisphereWest;
    Ph caret = Ph::caretDown;
    bool operator==(const CountryMenu&) const = default;
};

struct Scale {
    std::string title;
    std::string scope;
    std::optional<CountryMenu> menu{};
    std::optional<std::string> empty{};
    Ph emptyGlyph = Ph::ruler;
    std::optional<ScaleLayout> layout{};
    std::optional<std::string> country{};
    std::string topTen;
    std::string logarithmic;
    bool operator==(const Scale&) const = default;
};

struct Daily {
    struct Span {
        int64_t days = 0;
        std::string title;
        bool chosen = false;
        bool operator==(const Span&) const = default;
    };
    std::string title;
    std::string topTenLine;
    std::string topThreeLine;
    std::vector<Span> spans{};
    std::string spanHelp;
    std::string average;
    std::string averageLabel;
    std::string averageHelp;
    Line change{};
    std::optional<std::string> noneRanked{};
    TopTenChartLayout layout{};
    std::vector<std::vector<std::string>> readings{};
    std::optional<std::string> left{};
    std::optional<std::string> right{};
    bool operator==(const Daily&) const = default;
};

// The week's change of the average position, or why there is none; and the none-ranked note.
struct AverageLines {
    Line change{};
    std::optional<std::string> noneRanked{};
    bool operator==(const AverageLines&) const = default;
};

// The scale of one country, or of all when the country is absent or not one of the app's.
Scale scale(const OverviewModel& overview, const std::optional<std::string>& country);
Daily daily(const TopTenDays& days, const OverviewModel& overview, const std::optional<std::string>& country,
            int64_t span);
AverageLines averageNote(const KeyFigure& figure, const std::optional<Day>& firstDay, const Day& today);

// Sets the keyword table's filter to the segment, its country (none: all), then the page to the
// table, which reloads it even when it is already shown.
void openSegment(AppModel& model, RankSegment segment, const std::optional<std::string>& country);

void to_json(JSON& json, const CountryMenu::Choice& choice);
void to_json(JSON& json, const CountryMenu& menu);
void to_json(JSON& json, const Scale& scale);
void write(JSONStream& out, const Scale& scale);
void to_json(JSON& json, const Daily::Span& span);
void to_json(JSON& json, const Daily& daily);

}  // namespace OverviewPresenter

}  // namespace quorvel
