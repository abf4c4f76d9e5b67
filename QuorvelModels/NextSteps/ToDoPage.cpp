#include "QuorvelModels/NextSteps/ToDoPage.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/LocalWords.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/ToDo.h"
#include "QuorvelModels/Chrome/StoreSegments.h"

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
    switch (step.kind) {
        case Kind::undoChange: return {Ph::arrowCounterClockwise, Hue::loss};
        case Kind::lostGround: return {Ph::trendDown, Hue::loss};
        case Kind::localWords: return {Ph::translate, Hue::graphite};
        case Kind::nearTop10: return {Ph::target, Hue::graphite};
        case Kind::competitorsAhead: return {Ph::ranking, Hue::graphite};
        case Kind::wastedCharacters: return {Ph::textAa, Hue::graphite};
        case Kind::storeCorrects: return {Ph::swap, Hue::amber};
        case Kind::competitorWord: return {Ph::magnifyingGlassPlus, Hue::graphite};
        case Kind::betterKeyword: return {Ph::lightbulb, Hue::graphite};
        case Kind::verdict:
            return {Ph::sealCheck, step.verdict && !step.verdict->helped.empty() ? Hue::gain : Hue::graphite};
    }
    return {Ph::lightbulb, Hue::graphite};
}

// One cell of a line's week strip, by the day's status.
JSON weekDay(const std::optional<ObservationStatus>& status, const std::string& help) {
    std::string text = "\u2013";
    Hue hue = Hue::graphite;
    bool gap = true;
    if (status) {
        if (const auto* measured = status->get<ObservationStatus::Measured>()) {
            text = std::to_string(measured->rank), hue = Hue::signal, gap = false;
        } else if (const auto* notRanked = status->get<ObservationStatus::NotRanked>()) {
            text = ">" + std::to_string(notRanked->cap), gap = false;
        } else if (const auto* corrected = status->get<ObservationStatus::Corrected>()) {
            text = corrected->to, hue = Hue::amber, gap = false;
        } else if (const auto* suspect = status->get<ObservationStatus::Suspect>()) {
            text = suspect->rank ? std::to_string(*suspect->rank) + "?" : "?", gap = false;
        }
    }
    JSON json = JSON::object();
    json["text"] = text;
    json["hue"] = hue;
    json["gap"] = gap;
    json["help"] = help;
    return json;
}

// A step line as the page draws it: countries in upper case with their names, and the week strip.
JSON line(const StepLine& line) {
    JSON json = JSON::object();
    JSON codes = JSON::array();
    for (const std::string& code : line.countries)
        codes.push_back(uppercased(code));
    const std::vector<std::string> countryNames = names(line.countries);
    json["countries"] = std::move(codes);
    json["names"] = countryNames;
    json["countryNames"] = line.countries.empty() ? std::string() : Strings::list(countryNames);
    json["text"] = line.text;
    if (line.week) {
        JSON week = JSON::array();
        for (size_t i = 0; i < line.week->statuses.size(); ++i)
            week.push_back(weekDay(line.week->statuses[i],
                                   i < line.week->days.size() ? Strings::shortDay(line.week->days[i]) : ""));
        json["week"] = std::move(week);
    }
    return json;
}

JSON lines(const std::vector<StepLine>& all) {
    JSON json = JSON::array();
    for (const StepLine& one : all)
        json.push_back(line(one));
    return json;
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

ToDoChangeRow ToDoChangeRow::make(const NextStep& step, Day today, bool expanded, bool tracked, bool working) {
    ToDoChangeRow row;
    row.evidence = step.evidence(today);
    row.id = step.id;
    row.step = step;
    const Glyphs glyphs = glyphsOf(step);
    row.glyph = glyphs.glyph;
    row.hue = glyphs.hue;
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
        if (tracked)
            row.track = ToDoTrack{ToDoTrack::Done{Strings::Steps::tracked()}};
        else if (working)
            row.track = ToDoTrack{ToDoTrack::Working{}};
        else
            row.track = ToDoTrack{ToDoTrack::Available{ToDoAction{
                Strings::Steps::track(),
                Strings::Steps::trackHelp(step.track.front().text, upperCountries(step.countries)), true}}};
    }
    if (!step.markets.empty() && step.word) {
        row.keyword = ToDoAction{Strings::Steps::keywordPage(),
                                 Strings::Steps::keywordHelp(*step.word,
                                                             Strings::countryName(step.markets.front().country)),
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
    if (step.countries.size() < 2 || first.countries.empty())
        return first.text;
    const std::string prefix =
        first.countries.size() >= 3 ? upperCountries(first.countries) : Strings::list(names(first.countries));
    return prefix + " \u00B7 " + first.text;
}

void to_json(JSON& json, const ToDoEmpty& empty) {
    json = JSON::object();
    json["title"] = empty.title;
    json["lines"] = empty.lines;
}

void to_json(JSON& json, const ToDoAction& action) {
    json = JSON::object();
    json["title"] = action.title;
    json["help"] = action.help;
    json["enabled"] = action.enabled;
}

void to_json(JSON& json, const ToDoElsewhere& link) {
    json = JSON::object();
    json["store"] = link.store;
    json["count"] = link.count;
    json["title"] = link.title;
    json["help"] = link.help();
    json["glyph"] = rawValue(StoreSegments::logo(link.store));
}

void to_json(JSON& json, const ToDoHiddenNote& note) {
    json = JSON::object();
    json["text"] = note.text;
    json["showAgain"] = note.showAgain;
}

void to_json(JSON& json, const ToDoNotice& notice) {
    json = JSON::object();
    json["id"] = notice.id;
    putOptional(json, "appID", notice.appID);
    json["text"] = notice.text;
    json["undo"] = notice.undo;
    json["serial"] = notice.serial;
}

void to_json(JSON& json, const ToDoCountry& country) {
    json = JSON::object();
    json["code"] = country.code;
    json["name"] = country.name;
    json["chosen"] = country.chosen;
    json["help"] = country.help;
}

void to_json(JSON& json, const ToDoMeter& meter) {
    json = JSON::object();
    json["legend"] = meter.legend;
    putOptional(json, "qualifier", meter.qualifier);
    putOptional(json, "qualifierHelp", meter.qualifierHelp);
    putOptional(json, "value", meter.value);
    putOptional(json, "valueText", meter.valueText);
    putOptional(json, "reference", meter.reference);
    putOptional(json, "referenceText", meter.referenceText);
    putOptional(json, "absent", meter.absent);
    putOptional(json, "note", meter.note);
    json["accessibility"] = meter.accessibility;
}

void to_json(JSON& json, const ToDoRank& rank) {
    json = JSON::object();
    json["legend"] = rank.legend;
    putOptional(json, "rank", rank.rank);
    json["text"] = rank.text;
    json["note"] = rank.note;
}

void to_json(JSON& json, const ToDoBetterMarket& market) {
    json = JSON::object();
    json["country"] = market.country;
    json["popularity"] = market.popularity;
    json["difficulty"] = market.difficulty;
    json["rank"] = market.rank;
    json["why"] = market.why;
}

void to_json(JSON& json, const ToDoBetterCard& card) {
    json = JSON::object();
    json["id"] = card.id;
    json["phrase"] = card.phrase;
    json["countries"] = card.countries;
    json["shown"] = card.shown;
    json["tracked"] = card.tracked;
    json["track"] = card.track;
    json["trackedTitle"] = card.trackedTitle;
    json["notNow"] = card.notNow;
}

void to_json(JSON& json, const ToDoBetterSection& section) {
    json = JSON::object();
    json["title"] = section.title;
    json["detail"] = section.detail;
    json["cards"] = section.cards;
    putOptional(json, "empty", section.empty);
}

void to_json(JSON& json, const ToDoTrack& track) {
    json = JSON::object();
    if (const auto* available = std::get_if<ToDoTrack::Available>(&track.value)) {
        json["kind"] = "available";
        json["action"] = available->action;
    } else if (const auto* done = std::get_if<ToDoTrack::Done>(&track.value)) {
        json["kind"] = "done";
        json["title"] = done->title;
    } else {
        json["kind"] = "working";
        json["title"] = Strings::Steps::track();
    }
}

void to_json(JSON& json, const ToDoChangeRow& row) {
    json = JSON::object();
    json["id"] = row.id;
    json["glyph"] = rawValue(row.glyph);
    json["hue"] = row.hue;
    json["legendHue"] = row.legendHue;
    json["legend"] = row.legend;
    JSON chips = JSON::array();
    for (size_t i = 0; i < row.countries.size() && i < 4; ++i) {
        JSON chip = JSON::object();
        chip["code"] = uppercased(row.countries[i]);
        chip["name"] = Strings::countryName(row.countries[i]);
        chips.push_back(std::move(chip));
    }
    json["chips"] = std::move(chips);
    if (row.countries.size() > 4) {
        json["more"] = "+" + std::to_string(row.countries.size() - 4);
        json["moreHelp"] = Strings::list(names(row.countries));
    }
    json["title"] = row.title;
    json["summary"] = row.summary;
    json["expanded"] = row.expanded;
    putOptional(json, "prepare", row.prepare);
    json["evidenceLegend"] = row.evidenceLegend;
    json["evidence"] = lines(row.evidence);
    json["showAll"] = Strings::Lists::showAll(static_cast<int64_t>(row.evidence.size()));
    json["showLess"] = Strings::Lists::showLess();
    json["editLegend"] = row.editLegend;
    json["edit"] = lines(row.edit);
    putOptional(json, "track", row.track);
    putOptional(json, "keyword", row.keyword);
    putOptional(json, "keywordPhrase", row.keywordPhrase);
    putOptional(json, "localWords", row.localWords);
    json["notNow"] = row.notNow;
    json["toggle"] = row.toggle;
}

void to_json(JSON& json, const ToDoChangesSection& section) {
    json = JSON::object();
    json["title"] = section.title;
    putOptional(json, "detail", section.detail);
    json["rows"] = section.rows;
    putOptional(json, "empty", section.empty);
    putOptional(json, "showMore", section.showMore);
}

void to_json(JSON& json, const ToDoPage& page) {
    json = JSON::object();
    putOptional(json, "appID", page.appID);
    json["headline"] = page.headline;
    json["count"] = page.count;
    json["intro"] = page.intro;
    putOptional(json, "order", page.order);
    putOptional(json, "waiting", page.waiting);
    putOptional(json, "problem", page.problem);
    json["loading"] = page.loading;
    json["elsewhere"] = page.elsewhere;
    putOptional(json, "better", page.better);
    json["changes"] = page.changes;
    putOptional(json, "hidden", page.hidden);
    putOptional(json, "notice", page.notice);
}

}  // namespace quorvel
