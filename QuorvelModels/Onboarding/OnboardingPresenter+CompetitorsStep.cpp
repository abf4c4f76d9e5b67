/*
 * Builds the block of the competitors step from the onboarding model and writes it as JSON.
 * competitorsStep joins three parts: the user's own standing from placeOf, a column of competitors
 * per store from competitorColumn, and the results of the typed rival search from rivalFound. The
 * first two follow the finder and the discovery, the last has its own search state, so one can
 * still be running when the other is done. The functions only read the model and return values, so
 * the block has to be built again after a change.
 */
#include "QuorvelModels/Onboarding/OnboardingPresenter+CompetitorsStep.h"

#include <algorithm>
#include <utility>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Ideas.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

namespace {

using Step = CompetitorsStep;

// The rank from which the user's app counts as findable by its own name, and the end of the top 10.
constexpr int64_t foundByName = 3;
// Used only for the top mark of a single row. The top 10 count in the figures comes from
// standing.topTen(), so a change here does not reach it.
constexpr int64_t topTen = 10;

// Turns a present but empty text into an absent one, so that a caller has a single case to test.
std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
    if (text && !text->empty())
        return text;
    return std::nullopt;
}

// The kind starts as "other" and stays so when there is no place, or one that is neither ranked
// nor corrected; the text alone then tells what happened.
Step::PlaceRow placeRow(const KeywordPlace& place, Store store) {
    Step::PlaceRow row;
    row.keyword = place.keyword;
    row.kind = "other";
    row.text = Strings::Onboarding::placeText(place.place, store);
    if (place.place) {
        if (const auto* ranked = std::get_if<YourPlace::Ranked>(&place.place->value)) {
            row.kind = "ranked";
            // Set for every ranked row, even one without a country, which is looked up with an
            // empty code. Rows of the other kinds have no flag.
            row.flag = Strings::flag(place.country.value_or(""));
            // The tenth place still counts: 10 sets top, 11 does not.
            row.top = ranked->place <= topTen;
        } else if (std::holds_alternative<YourPlace::Corrected>(place.place->value)) {
            row.kind = "corrected";
        }
    }
    return row;
}

// Two types share the name here: Step::Standing is the block being filled, quorvel::Standing the
// counts and places it is filled from.
Step::Standing standingOf(Store store, const quorvel::Standing& standing, const OnboardingModel& model) {
    Step::Standing block;
    block.store = std::string(storedValue(store));
    block.title = std::string(displayName(store));
    block.logo = store == Store::googlePlay ? Ph::googlePlayLogo : Ph::appStoreLogo;
    const int64_t searched = standing.searched();
    const int64_t ranked = standing.ranked();
    const int64_t top = standing.topTen();
    block.searched = Strings::Onboarding::keywordsSearched(searched);
    const std::map<Store, OnboardingModel::NameCheck>& checks = model.nameChecks.get();
    // The name line stays absent until the model holds a name check for this store.
    if (const auto check = checks.find(store); check != checks.end()) {
        // The pointer is null when the name check gave no rank, which makes found false below
        // without reading it. Rank 3 counts as found, rank 4 does not.
        const auto* rank = std::get_if<YourPlace::Ranked>(&check->second.place.value);
        block.name = Step::NameLine{Strings::Onboarding::nameCheck(check->second.name, check->second.place),
                                    rank && rank->place <= foundByName};
    }
    // The figures split the searched keywords into three groups without overlap, so they add up to
    // searched. With 20 searched, 12 ranked and 5 of those in the top 10, they read 5, 7 and 8.
    // This relies on the top 10 being part of the ranked and the ranked part of the searched.
    block.figures = {
        {std::to_string(top), Strings::Onboarding::inTopTen()},
        {std::to_string(ranked - top), Strings::Onboarding::furtherDown()},
        {std::to_string(searched - ranked), Strings::Onboarding::notFoundShort()},
    };
    for (const KeywordPlace& place : standing.places)
        block.places.push_back(placeRow(place, store));
    return block;
}

// Absent until some store has a searched keyword.
std::optional<Step::Place> placeOf(const OnboardingModel& model) {
    // The finder is optional, and without one there is no standing to show.
    const std::optional<CompetitorFinder>& finder = model.finder.get();
    if (!finder)
        return std::nullopt;
    // Each standing is taken once and used by the loops below. The vector keeps the order of the
    // model's stores, which decides both the order shown and which correction is mentioned.
    std::vector<std::pair<Store, quorvel::Standing>> taken;
    for (Store store : model.stores.get()) {
        if (finder->searchedKeywords(store) >= 1)
            taken.emplace_back(store, finder->standing(store));
    }
    if (taken.empty())
        return std::nullopt;

    Step::Place place;
    // Only one correction is mentioned: the first corrected keyword of the first store that has
    // one. The break keeps a later store from replacing it.
    for (const auto& [store, standing] : taken) {
        const auto row =
            std::find_if(standing.places.begin(), standing.places.end(), [](const KeywordPlace& one) {
                return one.place && std::holds_alternative<YourPlace::Corrected>(one.place->value);
            });
        if (row != standing.places.end()) {
            // The search above has already checked that the place is set and holds a correction,
            // so neither the dereference nor std::get can fail here.
            place.corrected = Strings::Onboarding::correctedNote(
                row->keyword, std::get<YourPlace::Corrected>(row->place->value).term);
            break;
        }
    }
    place.note = Strings::Onboarding::placeNote();
    // The added sentence tells that only the first countries of the plan are searched. It is left
    // out when the plan has no more countries than that limit.
    const int64_t countries = static_cast<int64_t>(model.discoveryPlan().countries.size());
    if (countries > CompetitorFinder::countriesSearched)
        place.note +=
            " " + Strings::Onboarding::firstCountries(CompetitorFinder::countriesSearched, countries);
    // The longest list of any store, so that one "show all" text serves them all: with 8 and 14
    // places it is 14. It has to be known before showAll is built.
    for (const auto& [store, standing] : taken)
        place.longest = std::max(place.longest, static_cast<int64_t>(standing.places.size()));
    place.title = Strings::Onboarding::yourPlace();
    place.detail = Strings::Onboarding::oneSearchEach();
    place.showAll = Strings::Lists::showAll(place.longest);
    place.showLess = Strings::Lists::showLess();
    for (const auto& [store, standing] : taken)
        place.stores.push_back(standingOf(store, standing, model));
    return place;
}

// Joins what the finder knows of a competitor with what the user has chosen, asking the model anew
// for each row.
Step::Row rowOf(const OnboardingModel::CompetitorRow& competitor, const OnboardingModel& model) {
    const quorvel::FoundApp& app = competitor.app;
    Step::Row row;
    row.id = app.id();
    row.store = std::string(storedValue(app.store));
    row.storeID = app.storeID;
    row.name = app.name;
    row.rating = Strings::rating(app.face);
    row.following = model.isCompetitor(app);
    // Depends on the store alone and not on the app, so a followed app in a full store has
    // following true and enabled false. A reader has to look at both.
    row.enabled = !model.competitorsFull(app.store);
    row.why = model.why(competitor);
    // Both levels are optional: a row may have no found record, and a record may have no lead.
    if (competitor.found && competitor.found->lead)
        row.lead = Strings::Onboarding::lead(*competitor.found->lead, app.store);
    return row;
}

}  // namespace

// Rows decide the state first. A column with at least one row is "rows" even while the discovery
// runs, and only an empty one is told apart as "searching", "noAnswer" or "nobody".
CompetitorsStep::Column competitorColumn(Store store, const OnboardingModel& model) {
    Step::Column column;
    column.store = std::string(storedValue(store));
    column.title = std::string(displayName(store));
    const bool discovering = model.discovering.get();
    column.detail = discovering ? Strings::Onboarding::searchingProgress(model.asked.get(), model.toAsk.get())
                                : Strings::Onboarding::aheadInYourSearches();
    // No toggle is offered while the discovery runs. Afterwards "more" goes before "less": with 4
    // apps still hidden the toggle is "more", and "less" can come only once none are.
    if (!discovering) {
        if (const int64_t more = model.moreFound(store); more >= 1)
            column.toggle =
                Step::Toggle{"more", Strings::Steps::showMore(more), Strings::Onboarding::moreFound(more)};
        else if (model.canShowLess(store))
            column.toggle = Step::Toggle{"less", Strings::Lists::showLess(), std::nullopt};
    }
    for (const OnboardingModel::CompetitorRow& row : model.competitorRows(store))
        column.rows.push_back(rowOf(row, model));

    const std::optional<CompetitorFinder>& finder = model.finder.get();
    if (!column.rows.empty()) {
        column.state = "rows";
        // Tells that the list may still grow, which the state "rows" does not show by itself.
        if (discovering)
            column.stillSearching = Strings::Onboarding::stillSearching();
        // The cap line comes only with rows; an empty column shows its message instead.
        if (model.competitorsFull(store))
            column.cap = Strings::Onboarding::capPerStore(CompetitorFinder::cap);
    } else if (discovering) {
        column.state = "searching";
        column.message = Strings::Onboarding::searchingKeywords();
    } else if (finder && finder->searchedKeywords(store) == 0 && finder->unanswered() >= 1) {
        // Needs a finder that has searched no keyword in this store and has something unanswered.
        // One searched keyword is enough to make an empty column "nobody" instead.
        column.state = "noAnswer";
        column.message = Strings::Onboarding::addThemBelow();
        column.messageTitle = Strings::Onboarding::noAnswer(store);
    } else {
        // Also the outcome when there is no finder and no discovery is running.
        column.state = "nobody";
        column.message = Strings::Onboarding::noOneElse(store);
    }
    return column;
}

// Apps are gathered before the answer is looked at. A failed answer sets noAnswer and tryAgain
// whether or not there are apps, and the message appears only when the answer did not fail and the
// list is empty.
CompetitorsStep::Found rivalFound(Store store, const OnboardingModel& model) {
    Step::Found found;
    found.store = std::string(storedValue(store));
    found.title = std::string(displayName(store));
    // Asked once, since every app of this result shares the store's cap.
    const bool full = model.competitorsFull(store);
    for (const quorvel::FoundApp& app : model.rivalResults(store)) {
        Step::Found::FoundApp shown;
        shown.id = app.id();
        shown.store = std::string(storedValue(app.store));
        shown.storeID = app.storeID;
        shown.name = app.name;
        // The same order as in the app step: a subtitle with text, then the rating, then the store
        // id.
        if (const std::optional<std::string> subtitle = nonEmpty(app.subtitle))
            shown.second = *subtitle;
        else if (const std::optional<std::string> rating = Strings::rating(app.face))
            shown.second = *rating;
        else
            shown.second = app.storeID;
        shown.following = model.isCompetitor(app);
        shown.enabled = !full;
        found.apps.push_back(std::move(shown));
    }

    const std::map<Store, StoreAnswer>& answers = model.rivalAnswers.get();
    const auto answer = answers.find(store);
    if (answer != answers.end() && answer->second.isNoAnswer()) {
        const bool offline = answer->second.isOffline();
        found.noAnswer = offline ? Strings::Onboarding::noConnection() : Strings::Onboarding::noAnswer(store);
        found.tryAgain = offline ? Strings::Onboarding::tryOnline() : Strings::Onboarding::tryAgain();
    } else if (found.apps.empty()) {
        // The country the rival search searched in.
        const std::vector<std::string> planned = model.discoveryPlan().countries;
        // The test for an empty plan has to come first, because front() on an empty vector is
        // undefined. A plan of "de" and "fr" names "de"; an empty plan names the country of the
        // app search.
        const std::string country = planned.empty() ? model.searchCountry.get() : planned.front();
        found.message = Strings::Onboarding::nothingFound(store, country);
    }
    return found;
}

CompetitorsStep competitorsStep(const OnboardingModel& model) {
    CompetitorsStep block;
    block.heading = Heading{Strings::Onboarding::stepOf(number(OnboardingStep::competitors),
                                                        static_cast<int64_t>(allOnboardingSteps.size())),
                            Strings::Onboarding::title(OnboardingStep::competitors),
                            Strings::Onboarding::competitorsLead(), 720};
    // Stays absent, and its key is left out of the JSON, until there is a standing to show.
    block.place = placeOf(model);
    const std::vector<Store>& stores = model.stores.get();
    // Columns follow the model's stores in their order, and so do the rival results below. A store
    // not in that list gets neither.
    for (Store store : stores)
        block.columns.push_back(competitorColumn(store, model));
    block.notListed = Strings::Onboarding::notListedTitle();
    block.rivalQuery = model.rivalQuery.get();
    block.rivalPlaceholder = Strings::Onboarding::rivalPlaceholder();
    block.search = Strings::Ideas::search();
    const OnboardingModel::Searching searching = model.rivalSearching.get();
    // Covers the rival search and the adding of an app, but not the discovery, which the columns
    // show themselves.
    block.busy = searching == OnboardingModel::Searching::searching || model.adding.get();
    block.rivalMessage = model.rivalMessage.get();
    if (searching == OnboardingModel::Searching::searching)
        block.rivalAnswering = Strings::Onboarding::storesAnswering();
    // An absent found means that no rival search has finished. After a finished one there is an
    // entry per store, even for a store without apps.
    if (searching == OnboardingModel::Searching::answered) {
        std::vector<Step::Found> found;
        for (Store store : stores)
            found.push_back(rivalFound(store, model));
        block.found = std::move(found);
    }
    block.follow = Strings::Onboarding::follow();
    block.following = Strings::Onboarding::following();
    block.followHelp = Strings::Onboarding::followHelp();
    return block;
}

void to_json(JSON& json, const CompetitorsStep::NameLine& line) {
    json = JSON::object();
    json["text"] = line.text;
    json["found"] = line.found;
}

// The value is text, as it was built with std::to_string, so a reader gets "5" and not the number
// 5.
void to_json(JSON& json, const CompetitorsStep::Figure& figure) {
    json = JSON::object();
    json["value"] = figure.value;
    json["label"] = figure.label;
}

void to_json(JSON& json, const CompetitorsStep::PlaceRow& row) {
    json = JSON::object();
    json["keyword"] = row.keyword;
    json["kind"] = row.kind;
    json["text"] = row.text;
    putOptional(json, "flag", row.flag);
    json["top"] = row.top;
}

// The name key is missing when the store had no name check, while figures and places are always
// written.
void to_json(JSON& json, const CompetitorsStep::Standing& standing) {
    json = JSON::object();
    json["store"] = standing.store;
    json["title"] = standing.title;
    json["logo"] = rawValue(standing.logo);
    json["searched"] = standing.searched;
    putOptional(json, "name", standing.name);
    json["figures"] = standing.figures;
    json["places"] = standing.places;
}

void to_json(JSON& json, const CompetitorsStep::Place& place) {
    json = JSON::object();
    json["title"] = place.title;
    json["detail"] = place.detail;
    json["showAll"] = place.showAll;
    json["showLess"] = place.showLess;
    json["longest"] = place.longest;
    json["stores"] = place.stores;
    putOptional(json, "corrected", place.corrected);
    json["note"] = place.note;
}

// The "less" toggle has no help text, so its help key is missing.
void to_json(JSON& json, const CompetitorsStep::Toggle& toggle) {
    json = JSON::object();
    json["way"] = toggle.way;
    json["title"] = toggle.title;
    putOptional(json, "help", toggle.help);
}

void to_json(JSON& json, const CompetitorsStep::Row& row) {
    json = JSON::object();
    json["id"] = row.id;
    json["store"] = row.store;
    json["storeID"] = row.storeID;
    json["name"] = row.name;
    putOptional(json, "rating", row.rating);
    json["following"] = row.following;
    json["enabled"] = row.enabled;
    json["why"] = row.why;
    putOptional(json, "lead", row.lead);
}

// The message keys go with an empty list, stillSearching and cap with a filled one, so a reader
// picks by state before looking for them.
void to_json(JSON& json, const CompetitorsStep::Column& column) {
    json = JSON::object();
    json["store"] = column.store;
    json["title"] = column.title;
    json["detail"] = column.detail;
    putOptional(json, "toggle", column.toggle);
    json["state"] = column.state;
    json["rows"] = column.rows;
    putOptional(json, "message", column.message);
    putOptional(json, "messageTitle", column.messageTitle);
    putOptional(json, "stillSearching", column.stillSearching);
    putOptional(json, "cap", column.cap);
}

void to_json(JSON& json, const CompetitorsStep::Found::FoundApp& app) {
    json = JSON::object();
    json["id"] = app.id;
    json["store"] = app.store;
    json["storeID"] = app.storeID;
    json["name"] = app.name;
    json["second"] = app.second;
    json["following"] = app.following;
    json["enabled"] = app.enabled;
}

// noAnswer and tryAgain are set together, so both keys are there or neither is, and message never
// comes with them.
void to_json(JSON& json, const CompetitorsStep::Found& found) {
    json = JSON::object();
    json["store"] = found.store;
    json["title"] = found.title;
    putOptional(json, "noAnswer", found.noAnswer);
    putOptional(json, "tryAgain", found.tryAgain);
    putOptional(json, "message", found.message);
    json["apps"] = found.apps;
}

void to_json(JSON& json, const CompetitorsStep::Glyphs& glyphs) {
    glyphsToJSON(json, {{"corrected", glyphs.corrected},
                        {"checkCircle", glyphs.checkCircle},
                        {"warning", glyphs.warning},
                        {"wifiX", glyphs.wifiX},
                        {"magnifyingGlass", glyphs.magnifyingGlass},
                        {"check", glyphs.check}});
}

// place, found and the two rival texts are the parts that can be missing; the other keys are
// written every time.
void to_json(JSON& json, const CompetitorsStep& block) {
    json = JSON::object();
    json["heading"] = block.heading;
    putOptional(json, "place", block.place);
    json["columns"] = block.columns;
    json["notListed"] = block.notListed;
    json["rivalQuery"] = block.rivalQuery;
    json["rivalPlaceholder"] = block.rivalPlaceholder;
    json["search"] = block.search;
    json["busy"] = block.busy;
    putOptional(json, "rivalMessage", block.rivalMessage);
    putOptional(json, "rivalAnswering", block.rivalAnswering);
    putOptional(json, "found", block.found);
    json["follow"] = block.follow;
    json["following"] = block.following;
    json["followHelp"] = block.followHelp;
    json["glyphs"] = block.glyphs;
}

}  // namespace quorvel::OnboardingPresenter
