#pragma once
// The geometry of the overview's daily chart: one column per day of the span with the day's count
// of keywords in the top 10 and the top 3, a round vertical scale, the date labels under the axis
// and the listing changes pinned on their days. Horizontal positions are fractions of the width,
// vertical values keyword counts from 0 to `top`. Computed in one call from the app's TopTenDays.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/ReadModels/TopTenDays.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelModels/Shared/Hue.h"

namespace quorvel {

struct TopTenChartLayout {
    struct Column {
        Day day{};
        double x0 = 0;
        double x1 = 0;
        std::optional<int64_t> top10{};
        std::optional<int64_t> top3{};
        bool gap = false;  // a missed day, not one still to be measured

        bool operator==(const Column&) const = default;
    };

    enum class Anchor { leading, center, trailing };

    struct DateLabel {
        double x = 0;
        std::string text{};
        Anchor anchor = Anchor::leading;

        bool operator==(const DateLabel&) const = default;
    };

    struct Event {
        std::string id{};
        Day day{};
        double x = 0;  // the centre of the day's column
        Hue hue = Hue::ink;
        std::string label{};

        bool operator==(const Event&) const = default;
    };

    int64_t span = 0;
    std::vector<Column> columns{};  // oldest first, tiling 0 to 1
    int64_t top = 1;
    std::vector<int64_t> ticks{};  // 0, step, ... through top
    std::vector<DateLabel> dates{};
    std::vector<Event> events{};
    std::string summary{};
    std::optional<std::string> since{};  // measuring began inside the span

    // `country` absent: all countries together.
    static TopTenChartLayout of(const TopTenDays& days, int64_t span,
                                const std::optional<std::string>& country);

    // The lines shown when pointing at a column: the day's reading, then its listing changes.
    std::vector<std::string> reading(const Column& column) const;

    bool operator==(const TopTenChartLayout&) const = default;
};

namespace TopTenAnchors {
// "leading", "center", "trailing".
std::string_view rawValue(TopTenChartLayout::Anchor anchor);
}  // namespace TopTenAnchors

void to_json(JSON& json, const TopTenChartLayout::Column& column);
void to_json(JSON& json, const TopTenChartLayout::DateLabel& label);
void to_json(JSON& json, const TopTenChartLayout::Event& event);
void to_json(JSON& json, const TopTenChartLayout& layout);

}  // namespace quorvel
