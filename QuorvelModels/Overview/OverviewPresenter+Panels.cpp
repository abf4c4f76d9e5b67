/*
 * Turns the read models of one app into display-ready sections of the overview page, and writes
 * those sections as JSON. Each builder takes its wording from Strings, maps the given records to
 * rows in their order, and settles what stands in place of rows when there are none. setup() and
 * countries() answer nothing when their section has no reason to show; steps(), moves() and
 * rivals() return a section even for empty input. The builders keep no state between calls, so the
 * same input can be presented again at will. The to_json() overloads at the end nest: a section's
 * overload relies on the one for its rows.
 */
#include "QuorvelModels/Overview/OverviewPresenter+Panels.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/WebAddress.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/ReadModels/SetupChecklist.h"
#include "QuorvelCore/ReadModels/TodayModel.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/Apps.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Overview.h"
#include "QuorvelCore/Strings/Setup.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelCore/Strings/Work.h"

namespace quorvel::OverviewPresenter {

namespace {

using SetupChecklist::Kind;

// A finished step is reduced to its title. The store connection has one title here whatever its
// figures say, while stepLeft() chooses among three.
std::string doneTitle(const SetupChecklist::Step& step, Store store) {
    switch (step.kind) {
        case Kind::keywords:
            return Strings::Setup::keywords();
        case Kind::competitors:
            return Strings::Setup::competitors();
        case Kind::storeConnection:
            return Strings::Setup::storeConnection(store);
        case Kind::appleAds:
            return Strings::Setup::appleAds();
        case Kind::firstWeek:
            return Strings::Setup::firstWeek();
    }
    // Reached when no case matched; the step then counts as done with an empty title.
    return {};
}

// The braces fill Setup::Step by position: title, detail, action, way. The last one names a
// sidebar item for the action to open and is not wording, so it stays a plain literal instead of
// coming from Strings.
Setup::Step stepLeft(const SetupChecklist::Step& step, Store store) {
    switch (step.kind) {
        case Kind::keywords:
            return {Strings::Setup::keywords(),
                    Strings::Setup::keywordsDetail(SetupChecklist::enoughKeywords),
                    Strings::Setup::keywordsAction(), "findKeywords"};
        case Kind::competitors:
            return {Strings::Setup::competitors(), Strings::Setup::competitorsDetail(),
                    Strings::Setup::competitorsAction(), "competitors"};
        case Kind::storeConnection:
            // An unfinished store connection has three forms. A missing permission leads to the
            // traffic item and a missing role to the settings, each with its own title and detail;
            // any other state of the figures falls through to the general invitation to connect.
            if (step.figures == StoreFigures::permissionMissing)
                return {Strings::Setup::playReports(), Strings::Setup::playReportsDetail(),
                        Strings::Setup::seeTraffic(), "traffic"};
            if (step.figures == StoreFigures::roleMissing)
                return {Strings::Setup::adminKey(), Strings::Setup::adminKeyDetail(),
                        Strings::Setup::connectAction(), "settings"};
            return {Strings::Setup::storeConnection(store), Strings::Setup::storeConnectionDetail(),
                    Strings::Setup::connectAction(), "settings"};
        case Kind::appleAds:
            return {Strings::Setup::appleAds(), Strings::Setup::appleAdsDetail(),
                    Strings::Setup::connectAction(), "settings"};
        // This step has no action and no way, as it is completed by days passing. Without a start
        // day the detail says that the week has not started, which also keeps step.from from being
        // read while empty.
        case Kind::firstWeek:
            return {Strings::Setup::firstWeek(),
                    step.from ? Strings::Setup::firstWeekDetail(Strings::shortDay(*step.from))
                              : Strings::Setup::firstWeekNotStarted(),
                    std::nullopt, std::nullopt};
    }
    return {};
}

// One glyph for each kind of advice. The fallback after the switch is the light bulb, the same
// glyph that Steps::Row starts with.
Ph stepGlyph(NextStep::Kind kind) {
    switch (kind) {
        case NextStep::Kind::undoChange:
            return Ph::arrowCounterClockwise;
        case NextStep::Kind::lostGround:
            return Ph::trendDown;
        case NextStep::Kind::localWords:
            return Ph::translate;
        case NextStep::Kind::nearTop10:
            return Ph::target;
        case NextStep::Kind::competitorsAhead:
            return Ph::ranking;
        case NextStep::Kind::wastedCharacters:
            return Ph::textAa;
        case NextStep::Kind::storeCorrects:
            return Ph::swap;
        case NextStep::Kind::competitorWord:
            return Ph::magnifyingGlassPlus;
        case NextStep::Kind::betterKeyword:
            return Ph::lightbulb;
        case NextStep::Kind::verdict:
            return Ph::sealCheck;
    }
    return Ph::lightbulb;
}

}  // namespace

std::optional<Setup> setup(const OverviewModel& overview, const TodayModel& today,
                           StoreFigures storeFigures) {
    // A single row with a popularity is enough. With no rows at all, any_of gives false, so the
    // popularity counts as unknown.
    const bool popularityKnown =
        std::any_of(overview.rows.begin(), overview.rows.end(),
                    [](const KeywordRow& row) { return row.popularity.has_value(); });
    const Store store = overview.app.store;
    const std::vector<SetupChecklist::Step> checklist =
        SetupChecklist::steps(store, overview.keywords, static_cast<int64_t>(today.followed.size()),
                              storeFigures, popularityKnown, overview.firstDay, overview.day);
    // Asked before any text is made: a complete checklist gives no section, so a Setup that is
    // returned comes from a checklist not yet complete.
    if (SetupChecklist::isComplete(checklist))
        return std::nullopt;
    Setup setup;
    setup.appKey = overview.app.storeID;
    setup.title = Strings::Setup::title();
    setup.hide = Strings::Setup::hide();
    setup.hideHelp = Strings::Setup::hideHelp();
    // Splits the checklist in two while keeping its order within each part. Every step lands in
    // exactly one of the lists, so their sizes add up to the total used below.
    for (const SetupChecklist::Step& step : checklist) {
        if (step.done)
            setup.done.push_back(doneTitle(step, store));
        else
            setup.left.push_back(stepLeft(step, store));
    }
    // Counted after the loop, since the size of the done list is the number of finished steps.
    // With 2 of 5 steps done, the progress text is given 2 and 5 and the fraction becomes 0.4.
    const auto doneCount = static_cast<int64_t>(setup.done.size());
    const auto total = static_cast<int64_t>(checklist.size());
    setup.progress = Strings::Setup::progress(doneCount, total);
    // Both sides are made double before dividing, or 2 / 5 would be cut to 0. The lower bound of 1
    // keeps an empty checklist from dividing by zero.
    setup.fraction = static_cast<double>(doneCount) / static_cast<double>(std::max<int64_t>(total, 1));
    return setup;
}

Steps steps(const std::vector<NextStep>& steps, bool reported) {
    Steps section;
    section.title = Strings::Overview::whatToDo();
    if (steps.empty()) {
        // An empty list means "nothing to do" only once the report exists. Before that, the
        // section leaves without an empty text, a detail or rows.
        if (reported)
            section.empty = Strings::Overview::nothingToDo();
        return section;
    }
    section.detail = Strings::Overview::fromYourMeasures();
    // The link appears from the fourth step on, as three already fit in the rows. With 4 steps it
    // names 4, the whole number and not the 1 left out.
    if (steps.size() >= 4)
        section.seeAll = Strings::Overview::seeAll(static_cast<int64_t>(steps.size()));
    // Both bounds are needed: the size protects a list of one or two steps, the 3 cuts a longer
    // one.
    for (size_t i = 0; i < steps.size() && i < 3; ++i)
        section.rows.push_back({steps[i].id, stepGlyph(steps[i].kind), steps[i].legend(), steps[i].title()});
    return section;
}

// Builds one of the two lists of movers; the caller gives its title, its moves and its own text
// for the empty case. The today model serves only to explain an empty list, the overview model
// only to find the traces.
Moves moves(const std::string& title, const std::vector<Move>& moves, const std::string& empty,
            const TodayModel& today, const OverviewModel& overview) {
    Moves section;
    section.title = title;
    section.detail = Strings::Overview::sevenDays();
    for (const Move& move : moves) {
        MoveRow row;
        row.phraseID = move.phraseID;
        row.flag = Strings::flag(move.country);
        row.phrase = move.phrase;
        row.country = Strings::countryName(move.country);
        // The trace is looked up by phrase id, and a phrase without one keeps its row with the
        // trace absent. A lower position is better, so going from 12 to 7 is drawn in the gain hue
        // and going from 7 to 12 in the loss hue.
        if (auto series = overview.traces.find(move.phraseID); series != overview.traces.end())
            row.trace = trace(series->second, move.from > move.to ? Hue::gain : Hue::loss);
        row.move = Strings::Overview::move(move.from, move.to);
        // Old position minus new, so that a climb is positive: 12 to 7 gives 5, and 7 to 12 gives
        // -5.
        row.change = changeCell(move.from - move.to);
        section.rows.push_back(std::move(row));
    }
    // Three reasons for an empty list, in this order. If the day has moves at all, just none in
    // this list, the caller's text is right. Otherwise, without a run today, the text speaks of
    // the first run; in the remaining case two days are needed for a comparison.
    if (section.rows.empty()) {
        if (!today.moves.empty())
            section.empty = empty;
        else if (today.seal == SealState::noRunToday)
            section.empty = Strings::Today::movesAfterFirst();
        else
            section.empty = Strings::Today::twoDaysNeeded();
    }
    return section;
}

// The first country of the list is the one used, with "us" standing in for an empty list, so
// front() is never called on an empty vector.
std::string page(const Rival& rival, Store store) {
    const std::string country = rival.countries.empty() ? std::string("us") : rival.countries.front();
    if (store == Store::googlePlay) {
        std::string upper = country;
        // Upper-cases ASCII letters alone and ignores the locale: 'a' to 'z' lie 32 above their
        // capitals, so "fr" becomes "FR". Other bytes pass unchanged. The parameter is an unsigned
        // char, so a byte above 127 is not seen as negative.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
        return "https://" + std::string(StoreHosts::googlePlayWeb) +
               "/store/apps/details?id=" + WebAddress::percentEncoded(rival.storeID) +
               "&gl=" + WebAddress::percentEncoded(upper);
    }
    // Here the country is part of the path and keeps its case, whereas the Google Play address
    // above carries it as the upper-cased "gl" parameter.
    return "https://" + std::string(StoreHosts::appStoreWeb) + "/" + WebAddress::percentEncoded(country) +
           "/app/id" + WebAddress::percentEncoded(rival.storeID);
}

// Makes a card for each competitor, in the order of the today model. The labels shared by the
// cards are kept once on the section; what differs by competitor goes on the card or into
// followHelps.
Rivals rivals(const TodayModel& today, Store store, const FollowState& followState) {
    Rivals section;
    section.title = Strings::Today::whoIsAhead();
    section.showLess = Strings::Lists::showLess();
    section.follow = Strings::Today::follow();
    section.following = Strings::Today::following();
    section.adding = Strings::Work::adding();
    section.followingHelp = Strings::Today::followingHelp();
    for (const Rival& rival : today.rivals) {
        RivalCard card;
        card.storeID = rival.storeID;
        card.store = std::string(storedValue(store));
        card.name = rival.name;
        // A competitor without a face has none of the three rating texts. With one, the rating is
        // set in any case, while stars and reviews come together or not at all.
        if (rival.face) {
            card.rating = Strings::rating(*rival.face);
            if (std::optional<Strings::RatingParts> parts = Strings::ratingParts(*rival.face)) {
                card.stars = parts->stars;
                card.reviews = parts->reviews;
            }
        }
        card.ahead = std::to_string(rival.ahead);
        card.aheadLabel = Strings::Today::keywordsAhead(rival.ahead);
        // Country names are joined with a comma and a space; the separator is chosen by whether
        // anything is there yet, so none leads or trails. This text goes into the help only.
        std::string countries;
        for (const std::string& code : rival.countries)
            countries.append(countries.empty() ? "" : ", ").append(Strings::countryName(code));
        card.help = Strings::Today::rivalHelp(rival.name, rival.ahead, rival.best, countries);
        card.page = page(rival, store);
        // Followed counts from either source: the today model, or the ids that followState holds
        // as added, so a competitor can show as followed before the today model lists it.
        card.following =
            today.followed.count(rival.storeID) > 0 || followState.added.count(rival.storeID) > 0;
        card.adding = followState.adding.count(rival.storeID) > 0;
        // The same for all cards, unlike adding, which is true just for the ids being added.
        card.waiting = followState.running;
        // The first card of a store id keeps its text.
        if (std::none_of(section.followHelps.begin(), section.followHelps.end(),
                         [&](const auto& help) { return help.first == rival.storeID; }))
            section.followHelps.emplace_back(rival.storeID, Strings::Today::followHelp(rival.name));
        section.cards.push_back(std::move(card));
    }
    if (section.cards.empty()) {
        section.empty = Line{Strings::Today::noOneAhead(), Hue::graphite, Ph::trophy, false, true};
        section.emptyDetail = Strings::Today::noOneAheadDetail();
    } else {
        section.detail = Strings::Today::whoIsAheadDetail();
        // The cards are not cut here: all of them are in the section, and `shown` tells how many
        // to show at first. The limit of 3 has to agree with the default of `shown`; with 5 cards
        // the button text is given 5.
        if (section.cards.size() > 3)
            section.showAll = Strings::Lists::showAll(static_cast<int64_t>(section.cards.size()));
    }
    return section;
}

std::optional<Countries> countries(const TodayModel& today) {
    if (today.countries.size() < 2)
        return std::nullopt;
    Countries section{Strings::Today::byCountry(), Strings::Today::inTheTop10(), {}};
    for (const CountryBands& entry : today.countries) {
        const Bands& b = entry.bands;
        CountryRow row;
        row.country = entry.country;
        row.flag = Strings::flag(entry.country);
        row.name = Strings::countryName(entry.country);
        // The order is the meaning, as the bands are written as a bare array without names.
        // Whoever reads the array depends on it, so a new band must not shift the others.
        row.bands = {b.top10, b.top50, b.beyond, b.absent, b.corrected, b.noMeasure};
        row.top10 = b.top10;
        // The total is the sum of the six bands: 3, 5, 10, 2, 0 and 1 make 21. It has to be
        // complete before the help below is worded with it. The top ten is part of it, not an
        // addition.
        for (int64_t count : row.bands)
            row.total += count;
        row.help = Strings::Today::countryHelp(row.name, row.top10, row.total);
        section.rows.push_back(std::move(row));
    }
    return section;
}

void to_json(JSON& json, const Setup::Step& step) {
    json = JSON::object();
    json["title"] = step.title;
    json["detail"] = step.detail;
    putOptional(json, "action", step.action);
    putOptional(json, "way", step.way);
}

// The steps left are converted by the overload above, the done titles as plain strings. Glyphs are
// written by their raw value.
void to_json(JSON& json, const Setup& setup) {
    json = JSON::object();
    json["appKey"] = setup.appKey;
    json["title"] = setup.title;
    json["progress"] = setup.progress;
    json["fraction"] = setup.fraction;
    json["hide"] = setup.hide;
    json["hideHelp"] = setup.hideHelp;
    json["done"] = setup.done;
    json["left"] = setup.left;
    json["check"] = rawValue(setup.check);
    json["circle"] = rawValue(setup.circle);
}

void to_json(JSON& json, const Steps::Row& row) {
    json = JSON::object();
    json["id"] = row.id;
    json["glyph"] = rawValue(row.glyph);
    json["legend"] = row.legend;
    json["title"] = row.title;
}

void to_json(JSON& json, const Steps& steps) {
    json = JSON::object();
    json["title"] = steps.title;
    putOptional(json, "detail", steps.detail);
    putOptional(json, "seeAll", steps.seeAll);
    putOptional(json, "empty", steps.empty);
    json["emptyGlyph"] = rawValue(steps.emptyGlyph);
    json["rows"] = steps.rows;
}

void to_json(JSON& json, const MoveRow& row) {
    json = JSON::object();
    json["phraseID"] = row.phraseID;
    json["flag"] = row.flag;
    json["phrase"] = row.phrase;
    json["country"] = row.country;
    putOptional(json, "trace", row.trace);
    json["move"] = row.move;
    json["change"] = row.change;
}

void to_json(JSON& json, const Moves& moves) {
    json = JSON::object();
    json["title"] = moves.title;
    json["detail"] = moves.detail;
    json["rows"] = moves.rows;
    putOptional(json, "empty", moves.empty);
    json["emptyGlyph"] = rawValue(moves.emptyGlyph);
}

void to_json(JSON& json, const RivalCard& card) {
    json = JSON::object();
    json["storeID"] = card.storeID;
    json["store"] = card.store;
    json["name"] = card.name;
    putOptional(json, "rating", card.rating);
    putOptional(json, "stars", card.stars);
    putOptional(json, "reviews", card.reviews);
    json["ahead"] = card.ahead;
    json["aheadLabel"] = card.aheadLabel;
    json["help"] = card.help;
    json["page"] = card.page;
    json["following"] = card.following;
    json["adding"] = card.adding;
    json["waiting"] = card.waiting;
}

void to_json(JSON& json, const Rivals& rivals) {
    json = JSON::object();
    json["title"] = rivals.title;
    putOptional(json, "detail", rivals.detail);
    putOptional(json, "showAll", rivals.showAll);
    json["showLess"] = rivals.showLess;
    json["shown"] = rivals.shown;
    json["cards"] = rivals.cards;
    putOptional(json, "empty", rivals.empty);
    putOptional(json, "emptyDetail", rivals.emptyDetail);
    json["follow"] = rivals.follow;
    json["following"] = rivals.following;
    json["adding"] = rivals.adding;
    json["followingHelp"] = rivals.followingHelp;
    // The list of pairs becomes an object keyed by store id. rivals() admits each id once, so no
    // assignment here replaces an earlier text.
    JSON helps = JSON::object();
    for (const auto& [storeID, text] : rivals.followHelps)
        helps[storeID] = text;
    json["followHelps"] = std::move(helps);
    json["plus"] = rawValue(rivals.plus);
    json["check"] = rawValue(rivals.check);
}

void to_json(JSON& json, const CountryRow& row) {
    json = JSON::object();
    json["country"] = row.country;
    json["flag"] = row.flag;
    json["name"] = row.name;
    json["bands"] = row.bands;
    json["top10"] = row.top10;
    json["total"] = row.total;
    json["help"] = row.help;
}

void to_json(JSON& json, const Countries& countries) {
    json = JSON::object();
    json["title"] = countries.title;
    json["detail"] = countries.detail;
    json["rows"] = countries.rows;
}

}  // namespace quorvel::OverviewPresenter
