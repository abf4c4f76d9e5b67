/*
 * Builds the two chart sections of the overview page, the rank scale and the daily top-ten chart,
 * and writes them as JSON. scale() reduces the overview model to a RankScaleModel and takes its
 * texts, country menu and layout from that. daily() lays out the days of a span, then words the
 * average position, its weekly change and the notes around the chart from the finished layout. The
 * scale can be written both as a tree and as a stream from one shared template; the daily section
 * is converted as a tree.
 */
#include "QuorvelModels/Overview/OverviewPresenter+Scale.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/JSONStreamTree.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/RankScaleModel.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelCore/Strings/Overview.h"
#include "QuorvelCore/Strings/OverviewScale.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Overview/OverviewChoices.h"

namespace quorvel::OverviewPresenter {

namespace {

// The interface languages (English, French) upper-case as the root locale does.
std::string engraved(std::string_view text) {
    return uppercased(text);
}

// The gap between flag and name is left to the caller: one space on the menu's label, two in its
// choices.
std::string countryTitle(const std::string& code, std::string_view between) {
    return Strings::flag(code) + std::string(between) + Strings::countryName(code);
}

}  // namespace

Scale scale(const OverviewModel& overview, const std::optional<std::string>& country) {
    const RankScaleModel model = RankScaleModel::of(overview, country);
    Scale section;
    section.title = Strings::OverviewScale::title(model.total());
    // A single country is named in the scope. With none or with several, the general wording for
    // today is used.
    section.scope = model.countries.size() == 1
                        ? Strings::OverviewScale::scope(Strings::countryName(model.countries.front()))
                        : Strings::OverviewScale::scopeToday();
    section.topTen = engraved(Strings::OverviewScale::topTenEngraved());
    section.logarithmic = engraved(Strings::OverviewScale::logarithmic());
    // With fewer than two countries there is nothing to choose, so the menu stays absent. No
    // chosen country means all of them, and the label says so.
    if (model.countries.size() >= 2) {
        CountryMenu menu;
        menu.label =
            model.country ? countryTitle(*model.country, " ") : Strings::OverviewScale::allCountries();
        menu.help = Strings::OverviewScale::countryMenu();
        menu.all = Strings::OverviewScale::allCountries();
        menu.chosen = model.country;
        for (const std::string& code : model.countries)
            menu.choices.push_back({code, countryTitle(code, "  ")});
        section.menu = std::move(menu);
    }
    // Exactly one of the two is set: a text when there is no keyword to place, otherwise the
    // layout.
    if (model.total() == 0)
        section.empty = Strings::OverviewScale::noKeyword();
    else
        section.layout = ScaleLayout::of(model);
    // Taken from the model and not from the argument, so that it agrees with the menu's chosen
    // entry.
    section.country = model.country;
    return section;
}

// Words the note that AverageNote::of() selects. The look set before the switch, medium and
// graphite, holds for the cases that set just the text; a real change replaces the whole line.
AverageLines averageNote(const KeyFigure& figure, const std::optional<Day>& firstDay, const Day& today) {
    const AverageNote note = AverageNote::of(figure, firstDay, today);
    AverageLines lines;
    lines.change.medium = true;
    lines.change.hue = Hue::graphite;
    switch (note.kind) {
        case AverageNote::Kind::change:
            // Positive places are a gain: 3 gives the gain hue with a rising trend, -2 the loss
            // hue with a falling one, and 0 keeps the neutral line. The number is passed on with
            // its sign.
            if (note.places > 0)
                lines.change =
                    Line{Strings::Overview::placesThisWeek(note.places), Hue::gain, Ph::trendUp, true, true};
            else if (note.places < 0)
                lines.change = Line{Strings::Overview::placesThisWeek(note.places), Hue::loss, Ph::trendDown,
                                    true, true};
            else
                lines.change.text = Strings::Overview::sameAsLastWeek();
            break;
        case AverageNote::Kind::weekFrom:
            lines.change.text = Strings::Overview::weekFrom(Strings::shortDay(note.from));
            break;
        case AverageNote::Kind::notMeasured:
            lines.change.text = Strings::Overview::weekAfterMeasuring();
            break;
        // The text is given twice: as the change line, and by itself in noneRanked, whose presence
        // tells this case from the others.
        case AverageNote::Kind::noneRanked:
            lines.change.text = Strings::Coherence::noneRanked();
            lines.noneRanked = Strings::Coherence::noneRanked();
            break;
        case AverageNote::Kind::noWeekBefore:
            lines.change.text = Strings::Coherence::noWeekBefore();
            break;
    }
    return lines;
}

// The layout comes first, as the notes, the readings and the events label below are read from it.
// The average uses the same country as the chart, so the two describe the same keywords.
Daily daily(const TopTenDays& days, const OverviewModel& overview, const std::optional<std::string>& country,
            int64_t span) {
    Daily section;
    section.layout = TopTenChartLayout::of(days, span, country);
    const KeyFigure figure = days.averagePosition(overview, country);
    AverageLines lines = averageNote(figure, overview.firstDay, overview.day);
    section.change = std::move(lines.change);
    section.noneRanked = std::move(lines.noneRanked);

    // Collects the notes for the left side: the layout's since text if there is one, and the
    // explanation of the hatching if at least one column is a gap. Two notes are joined by a
    // middle dot, one stands alone, and with none the field stays absent.
    std::vector<std::string> left;
    if (section.layout.since)
        left.push_back(*section.layout.since);
    if (std::any_of(section.layout.columns.begin(), section.layout.columns.end(),
                    [](const auto& column) { return column.gap; }))
        left.push_back(Strings::OverviewScale::hatched());
    if (!left.empty()) {
        std::string joined;
        for (const std::string& text : left)
            joined.append(joined.empty() ? "" : " \u00B7 ").append(text);
        section.left = engraved(joined);
    }
    section.title = Strings::OverviewScale::topTenEachDay();
    section.topTenLine = Strings::OverviewScale::topTenLine();
    section.topThreeLine = Strings::OverviewScale::topThreeLine();
    // Inside this loop `days` is the length of a span and hides the parameter of that name. A span
    // that is not among the choices leaves every entry unchosen.
    for (int64_t days : OverviewChoices::spans)
        section.spans.push_back({days, Strings::OverviewScale::days(days), days == span});
    section.spanHelp = Strings::OverviewScale::span();
    // A position of 12 is shown as "#12"; without a current figure a dash takes its place, so the
    // field is never empty.
    section.average = figure.now ? "#" + std::to_string(*figure.now) : std::string("\u2014");
    section.averageLabel = Strings::OverviewScale::averagePosition();
    section.averageHelp = Strings::Overview::averagePositionHelp();
    // One reading for each column in the same order, so a column and its reading share an index.
    for (const auto& column : section.layout.columns)
        section.readings.push_back(section.layout.reading(column));
    if (!section.layout.events.empty())
        section.right = engraved(Strings::OverviewScale::events());
    return section;
}

void to_json(JSON& json, const CountryMenu::Choice& choice) {
    json = JSON::object();
    json["code"] = choice.code;
    json["title"] = choice.title;
}

void to_json(JSON& json, const CountryMenu& menu) {
    json = JSON::object();
    json["label"] = menu.label;
    json["help"] = menu.help;
    json["all"] = menu.all;
    putOptional(json, "chosen", menu.chosen);
    json["choices"] = menu.choices;
    json["glyph"] = rawValue(menu.glyph);
    json["caret"] = rawValue(menu.caret);
}

namespace {

// One body for both outputs, so that the tree and the stream get the same fields from the same
// calls. A field added here reaches both.
template <typename Out>
void put(Out& out, const Scale& scale) {
    // The nine fields below, counting the four optional ones whether or not they hold a value.
    out.beginObject(9);
    out.field("title", scale.title).field("scope", scale.scope);
    putOptionalTree(out, "menu", scale.menu);
    out.optional("empty", scale.empty)
        .field("emptyGlyph", rawValue(scale.emptyGlyph))
        .optional("layout", scale.layout)
        .optional("country", scale.country)
        .field("topTen", scale.topTen)
        .field("logarithmic", scale.logarithmic);
    out.endObject();
}

}  // namespace

// JSONTree gives the tree the same writing calls as the stream, which lets put() fill `json`.
void to_json(JSON& json, const Scale& scale) {
    JSONTree tree(json);
    put(tree, scale);
}

void write(JSONStream& out, const Scale& scale) {
    put(out, scale);
}

void to_json(JSON& json, const Daily::Span& span) {
    json = JSON::object();
    json["days"] = span.days;
    json["title"] = span.title;
    json["chosen"] = span.chosen;
}

// Spans are converted by the overload above. Left, right and noneRanked may be absent and so go
// through putOptional.
void to_json(JSON& json, const Daily& daily) {
    json = JSON::object();
    json["title"] = daily.title;
    json["topTenLine"] = daily.topTenLine;
    json["topThreeLine"] = daily.topThreeLine;
    json["spans"] = daily.spans;
    json["spanHelp"] = daily.spanHelp;
    json["average"] = daily.average;
    json["averageLabel"] = daily.averageLabel;
    json["averageHelp"] = daily.averageHelp;
    json["change"] = daily.change;
    putOptional(json, "noneRanked", daily.noneRanked);
    json["layout"] = daily.layout;
    json["readings"] = daily.readings;
    putOptional(json, "left", daily.left);
    putOptional(json, "right", daily.right);
}

}  // namespace quorvel::OverviewPresenter
