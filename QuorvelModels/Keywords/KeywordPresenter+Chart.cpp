// The dials under the reading and the rank chart of the keyword page.
#include <algorithm>
#include <span>

#include "QuorvelCore/Base/CivilDays.h"
#include "QuorvelCore/Records/Listings/ListingField+Metric.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Strings/Competition.h"
#include "QuorvelCore/Strings/Count.h"
#include "QuorvelCore/Strings/Estimate.h"
#include "QuorvelCore/Strings/Import.h"
#include "QuorvelCore/Strings/Keyword.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Keywords/KeywordPresenter.h"
#include "QuorvelModels/Keywords/KeywordsPresenter+Cells.h"

namespace quorvel::KeywordPresenter {

namespace {

using Part = Dial::Part;

Part dashRun() {
    return {"\u2014", Hue::graphite, "placeholder", 22, 400, std::nullopt};
}
// Hue is the caller's choice; size and style are shared, so the big figures of different dials
// look alike.
Part numeral(int64_t value, Hue hue) {
    return {std::to_string(value), hue, "numeral", 22, 400, std::nullopt};
}
Part words(std::string text, Hue hue, double size, int64_t weight = 400) {
    return {std::move(text), hue, "text", size, weight, std::nullopt};
}
Part outOf100() {
    return words(" / 100", Hue::graphite, 11.5);
}

// The direction is told by caret and hue, not by a sign: a delta of -3 becomes "3" in the loss hue
// with a caret down. No delta is a dash, while a delta of zero is "=", so an unknown change and no
// change stay apart.
Dial overSevenDays(const KeywordDetailModel& detail) {
    Dial dial{Strings::Keyword::over7Days(), {}, std::nullopt};
    if (!detail.delta7)
        dial.parts = {dashRun()};
    else if (*detail.delta7 == 0)
        dial.parts = {words("=", Hue::graphite, 15, 600)};
    else if (*detail.delta7 > 0)
        dial.parts = {{std::to_string(*detail.delta7), Hue::gain, "delta", 15, 600, Ph::caretUp}};
    else
        dial.parts = {{std::to_string(-*detail.delta7), Hue::loss, "delta", 15, 600, Ph::caretDown}};
    return dial;
}

// Rank, ordinal suffix and day are separate runs because each has its own size; without a best
// rank a single dash stands for all three.
Dial bestRank(const KeywordDetailModel& detail) {
    Dial dial{Strings::Keyword::bestRank(), {}, std::nullopt};
    if (!detail.best) {
        dial.parts = {dashRun()};
        return dial;
    }
    dial.parts = {numeral(detail.best->rank, Hue::ink),
                  {Strings::ordinalSuffix(detail.best->rank), Hue::ink, "ordinal", 13.64, 400, std::nullopt},
                  words(Strings::Keyword::onDay(Strings::shortDay(detail.best->day)), Hue::graphite, 11.5)};
    return dial;
}

// Three cases in order of preference: a figure that apple() gives, an estimate marked with "~", or
// words saying there is none yet. The help text changes with the case, so it is set in the same
// branch as the parts.
Dial popularity(const KeywordDetailModel& detail, const Calendar& calendar) {
    Dial dial{Strings::Keyword::popularity(), {}, std::nullopt};
    std::optional<std::string> date;
    // Set for readings of this one source, and used only in the first branch below, where it adds
    // a run and replaces the usual help.
    if (detail.popularityReading && detail.popularityReading->source == PopularitySource::astro)
        date = Strings::shortDay(Day::of(detail.popularityReading->readAt, calendar));
    const std::optional<PopularityFigure> figure = detail.figure();
    if (figure && figure->apple()) {
        dial.parts = {numeral(*figure->apple(), Hue::signal), outOf100()};
        if (date) {
            dial.parts.push_back(words("  " + Strings::Import::viaAstro(*date), Hue::graphite, 11));
            dial.help = Strings::Import::viaAstroHelp(*date);
        } else {
            dial.help = Strings::Keyword::popularityHelp();
        }
    } else if (figure) {
        // Relies on a figure without an apple() value holding an estimate; it is dereferenced
        // unchecked.
        const PopularityEstimate& estimate = *figure->estimate();
        dial.parts = {{"~" + std::to_string(estimate.value), Hue::ink, "numeral", 22, 400, std::nullopt},
                      outOf100(),
                      words("  " + Strings::Estimate::word(), Hue::graphite, 11.5)};
        dial.help = Strings::Estimate::explanation(estimate, detail.phrase.text, detail.phrase.market.store);
    } else {
        dial.parts = {words(Strings::Estimate::notYetShort(), Hue::graphite, 12)};
        dial.help = Strings::Estimate::notYet();
    }
    return dial;
}

// Without a competition record the words depend on the store, as Google Play has a reason of its
// own, but the help is shared.
Dial difficulty(const KeywordDetailModel& detail) {
    Dial dial{Strings::Keyword::competition(), {}, std::nullopt};
    if (!detail.competition) {
        dial.parts = {words(detail.phrase.market.store == Store::googlePlay
                                ? Strings::Keyword::appStoreOnly()
                                : Strings::Keyword::notEnoughReviews(),
                            Hue::graphite, 12)};
        dial.help = Strings::Keyword::competitionUnknownHelp();
        return dial;
    }
    // This one median gives both the score out of 100 and the review count beside it; the word and
    // the hue come from the competition's label and level.
    const int64_t median = detail.competition->medianReviews;
    const std::string word = detail.competition->label();
    const Hue hue = KeywordsPresenter::hue(detail.competition->level);
    const std::string compact = Strings::compactCount(median);
    dial.parts = {numeral(Competition::difficulty(median), hue), words(" / 100  ", Hue::graphite, 11.5),
                  words(word, hue, 12.5, 600),
                  words(" \u00B7 " + Strings::Count::reviews(median, compact), Hue::graphite, 11)};
    dial.help = Strings::Keyword::competitionHelp(word, detail.competition->detail());
    return dial;
}

// The pointer looks into detail.current and is null for any other status or none, in which case
// the dial says so in plain ink.
Dial correction(const KeywordDetailModel& detail) {
    const auto* corrected = detail.current ? detail.current->get<ObservationStatus::Corrected>() : nullptr;
    Part run = corrected ? words(Strings::quoted(corrected->to), Hue::amberInk, 13, 600)
                         : words(Strings::Keyword::none(), Hue::ink, 13, 600);
    return {Strings::Keyword::correction(), {std::move(run)}, Strings::Keyword::correctionHelp()};
}

// 1 for Sunday through 7 for Saturday, in the proleptic Gregorian calendar.
int64_t weekday(const Day& day) {
    return CivilDays::weekday(CivilDays::from(day.year, day.month, day.day));
}

}  // namespace

// The order here is the order of the list sent to the page.
std::vector<Dial> dials(const KeywordDetailModel& detail, const Calendar& calendar) {
    return {overSevenDays(detail), bestRank(detail), popularity(detail, calendar), difficulty(detail),
            correction(detail)};
}

// Turns the series into lists with one entry per day, so a position in the list is the day's place
// on the chart, then derives the rank axis, its ticks, the change marks and the day labels. Better
// ranks are smaller numbers: best is the low end of the axis and worst the high end.
Chart chart(const KeywordDetailModel& detail, const Calendar& calendar, ChartStart start) {
    std::span<const SeriesPoint> series = detail.series;
    if (start == ChartStart::firstReading && !series.empty()) {
        // A status of any kind ends the search, a failed one included; only days with no status
        // are cut from the front.
        const auto first = std::find_if(series.begin(), series.end(),
                                        [](const SeriesPoint& point) { return point.status.has_value(); });
        // With no status anywhere the last day is kept, so 90 blank days become a chart of one
        // day, not of none. The emptiness check above keeps size() - 1 from wrapping round.
        series = series.subspan(first == series.end() ? series.size() - 1
                                                      : static_cast<size_t>(first - series.begin()));
    }
    Chart chart;
    chart.days = static_cast<int64_t>(series.size());
    std::vector<int64_t> values;
    std::vector<Day> days;
    days.reserve(series.size());
    for (const SeriesPoint& point : series) {
        days.push_back(point.day);
        const ObservationStatus* status = point.status ? &*point.status : nullptr;
        const auto* measured = status ? status->get<ObservationStatus::Measured>() : nullptr;
        // Ranks and gaps both grow by one for every point, with or without a value; skipping one
        // would shift all later days.
        chart.ranks.push_back(measured ? std::optional<int64_t>(measured->rank) : std::nullopt);
        if (measured)
            values.push_back(measured->rank);
        // A gap's reason is worded for the deepest store, whatever this one reads.
        if (status && (status->get<ObservationStatus::Failed>() || status->get<ObservationStatus::Skipped>()))
            chart.gaps.push_back(Strings::Status::explanation(*status, 250));
        else
            chart.gaps.push_back(std::nullopt);
    }
    // A rank whose samples are still coming in is kept apart from the daily ranks.
    if (detail.currentSamplesSoFar && detail.current)
        if (const auto* measured = detail.current->get<ObservationStatus::Measured>())
            chart.provisional = measured->rank;
    // Taken before the provisional rank joins the values, so a chart holding nothing else still
    // gets its explaining text below.
    const bool anyRank = !values.empty();
    if (chart.provisional)
        values.push_back(*chart.provisional);

    // With no values the axis is made from 1 and 10: the padding is 1, so it runs from 1 to 11
    // with ticks at 1, 2, 4, 6, 8 and 10.
    const int64_t lo = values.empty() ? 1 : *std::min_element(values.begin(), values.end());
    int64_t hi = values.empty() ? 10 : *std::max_element(values.begin(), values.end());
    // Keeps a flat series from collapsing the axis. A lone rank 7 gives 7 to 11, padded to 6 to
    // 12.
    hi = std::max(hi, lo + 4);
    // A twelfth of the range, rounded down, but at least one place; the best end is then held at
    // rank 1 or below it on the chart.
    const int64_t pad = std::max<int64_t>((hi - lo) / 12, 1);
    chart.best = std::max<int64_t>(lo - pad, 1);
    chart.worst = hi + pad;
    const int64_t span = chart.worst - chart.best;
    // Ranks from 12 to 60 are padded by 4 to 8 and 64, a span of 56, so the step is 10 and the
    // ticks are 8, 10, 20 and so on to 60.
    const int64_t step = span <= 10    ? 2
                         : span <= 25  ? 5
                         : span <= 60  ? 10
                         : span <= 120 ? 20
                         : span <= 250 ? 50
                                       : 100;
    chart.ticks.push_back(chart.best);
    // Starts at the first multiple of the step strictly above best, so a best that is itself a
    // multiple is not listed twice.
    for (int64_t tick = (chart.best / step + 1) * step; tick <= chart.worst; tick += step)
        chart.ticks.push_back(tick);

    for (const ChangeEvent& change : detail.changes) {
        if (isMetric(change.field))
            continue;
        if (!days.empty() && change.day < days.front())
            continue;
        // The mark stores the day's index, not its date. A change on a day without a point is
        // dropped, and two changes on one day give two marks at the same index.
        const auto found = std::find(days.begin(), days.end(), change.day);
        if (found != days.end())
            chart.changes.push_back({found - days.begin(), Strings::fieldName(change.field)});
    }
    chart.labels = labels(days, calendar);
    if (chart.provisional)
        chart.provisionalText = Strings::Keyword::provisionalPoint(*chart.provisional);
    if (!anyRank)
        chart.empty =
            chart.provisional ? Strings::Keyword::chartFirstDay() : Strings::Keyword::chartAfterFirst();
    return chart;
}

// Thins the labels as the series grows: Mondays up to 45 days, the first of each month up to 400,
// and beyond that the first of January, April, July and October with the year. Indexes count from
// the first charted day, as in the ranks. A short run without a Monday, such as Tuesday to Friday,
// gets no label.
std::vector<Chart::Label> labels(const std::vector<Day>& days, const Calendar&) {
    std::vector<Chart::Label> labels;
    const size_t n = days.size();
    for (size_t i = 0; i < n; ++i) {
        const Day& day = days[i];
        if (n <= 45) {
            if (weekday(day) == 2)
                labels.push_back({static_cast<int64_t>(i), Strings::format(day, "d MMM")});
        } else if (n <= 400) {
            if (day.day == 1)
                labels.push_back({static_cast<int64_t>(i), Strings::format(day, "MMM")});
        } else if (day.day == 1 && (day.month - 1) % 3 == 0) {
            labels.push_back({static_cast<int64_t>(i), Strings::format(day, "MMM yyyy")});
        }
    }
    return labels;
}

}  // namespace quorvel::KeywordPresenter
