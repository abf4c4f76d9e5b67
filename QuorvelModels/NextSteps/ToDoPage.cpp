#include "QuorvelModels/NextSteps/ToDoPage.h"

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/ToDo.h"

namespace quorvel {

namespace {

std::vector<std::string> names(const std::vector<std::string>& codes) {
    std::vector<std::string> all;
    for (const std::string& code : codes)
        all.push_back(Strings::countryName(code));
    return all;
}

struct Glyphs {
    Ph glyph;
    Hue hue;
};

Glyphs glyphsOf(const NextStep& step) {
    using Kind = NextStep::Kind;
    // There is no default, so a compiler that warns about unhandled enumerators can point out a
    // new kind; the return after the switch covers values outside the enumeration.
    switch (step.kind) {
        case Kind::undoChange:
            return {Ph::arrowCounterClockwise, Hue::loss};
        case Kind::lostGround:
            return {Ph::trendDown, Hue::loss};
        case Kind::localWords:
            return {Ph::translate, Hue::graphite};
        case Kind::nearTop10:
            return {Ph::target, Hue::graphite};
        case Kind::competitorsAhead:
            return {Ph::ranking, Hue::graphite};
        case Kind::wastedCharacters:
            return {Ph::textAa, Hue::graphite};
        case Kind::storeCorrects:
            return {Ph::swap, Hue::amber};
        case Kind::competitorWord:
            return {Ph::magnifyingGlassPlus, Hue::graphite};
        case Kind::betterKeyword:
            return {Ph::lightbulb, Hue::graphite};
        case Kind::verdict:
            // The gain hue needs a verdict with at least one entry in `helped`; a missing verdict
            // or an empty list stays graphite.
            return {Ph::sealCheck, step.verdict && !step.verdict->helped.empty() ? Hue::gain : Hue::graphite};
    }
    return {Ph::lightbulb, Hue::graphite};
}

}  // namespace

std::string upperCountries(const std::vector<std::string>& codes) {
    std::string joined;
    for (const std::string& code : codes) {
        if (!joined.empty())
            joined += ", ";
        joined += uppercased(code);
    }
    return joined;
}

std::string ToDoElsewhere::help() const {
    return Strings::ToDo::elsewhereHelp(Strings::storeName(store));
}

ToDoChangeRow ToDoChangeRow::make(const NextStep& step, Day today, bool expanded, bool tracked,
                                  bool working) {
    ToDoChangeRow row;
    row.evidence = step.evidence(today);
    row.id = step.id;
    row.step = step;
    const Glyphs glyphs = glyphsOf(step);
    row.glyph = glyphs.glyph;
    row.hue = glyphs.hue;
    // Only amber gets a separate ink hue for the legend; other hues are used as they are.
    row.legendHue = glyphs.hue == Hue::amber ? Hue::amberInk : glyphs.hue;
    row.legend = step.legend();
    row.countries = step.countries;
    row.title = step.title();
    row.summary = summaryOf(step, row.evidence);
    row.expanded = expanded;
    if (!step.drafts.empty())
        row.prepare = ToDoAction{Strings::Steps::prepare(), Strings::Steps::prepareHelp(), true};
    row.evidenceLegend = Strings::Steps::evidenceLegend();
    row.editLegend = Strings::Steps::editLegend();
    row.edit = step.edit();
    if (!step.track.empty()) {
        // Tracked is tested before working, so a row with both flags set shows as done. A step
        // with no targets has no track control at all.
        if (tracked)
            row.track = ToDoTrack{ToDoTrack::Done{Strings::Steps::tracked()}};
        else if (working)
            row.track = ToDoTrack{ToDoTrack::Working{}};
        else
            row.track = ToDoTrack{ToDoTrack::Available{ToDoAction{
                Strings::Steps::track(),
                Strings::Steps::trackHelp(step.track.front().text, upperCountries(step.countries)), true}}};
    }
    // Needs both a market and a word. The help and the phrase's id are taken from the first
    // market, so the page opened matches the country named.
    if (!step.markets.empty() && step.word) {
        row.keyword = ToDoAction{
            Strings::Steps::keywordPage(),
            Strings::Steps::keywordHelp(*step.word, Strings::countryName(step.markets.front().country)),
            true};
        row.keywordPhrase = step.markets.front().phraseID;
    }
    if (step.kind == NextStep::Kind::localWords)
        row.localWords = ToDoAction{Strings::LocalWords::find(), Strings::LocalWords::stepEdit(), true};
    row.notNow = ToDoAction{Strings::ToDo::notNow(), Strings::Steps::dismissHelp(), true};
    row.toggle = expanded ? Strings::ToDo::hideDetail() : Strings::ToDo::showDetail();
    return row;
}

std::string ToDoChangeRow::summaryOf(const NextStep& step, const std::vector<StepLine>& evidence) {
    if (evidence.empty())
        return "";
    const StepLine& first = evidence.front();
    // Whether to name countries depends on the step, but the names come from the line. A line of
    // us and de gives both names in full; us, de and fr give "US, DE, FR" before the dot and the
    // text.
    if (step.countries.size() < 2 || first.countries.empty())
        return first.text;
    const std::string prefix =
        first.countries.size() >= 3 ? upperCountries(first.countries) : Strings::list(names(first.countries));
    return prefix + " \u00B7 " + first.text;
}

}  // namespace quorvel
