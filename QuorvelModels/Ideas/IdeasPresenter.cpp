/*
 * Turns the ideas slot of the shown app into one flat view and then into JSON. The presenting
 * function reads the slot once and hands it down to the builders of the found list and of its
 * rows, so one answer describes a single state of the search. Wording, enabled flags and the
 * choice of optional parts are all settled here, before the JSON writers run; those only copy
 * fields. Rows are matched to their checks, estimates and pending work by the idea's key, which is
 * also the id the page sends back.
 */
#include "QuorvelModels/Ideas/IdeasPresenter.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Search/Ideas.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelCore/Strings/Estimate.h"
#include "QuorvelCore/Strings/Ideas.h"
#include "QuorvelCore/Strings/Keywords.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelModels/AppModel/AppModel+Ideas.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/IdeasSlot.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"

namespace quorvel::IdeasPresenter {

namespace {

// A row from a slot already read: a page of ideas reads the slot once.
Row rowOf(const WordIdea& idea, const IdeasSlot& slot, Store store, int64_t cap);

// These words are part of what the page receives, so changing one changes the page's contract. The
// return after the switch serves a value outside the enumerators.
std::string_view stateText(IdeasState state) {
    switch (state) {
        case IdeasState::idle:
            return "idle";
        case IdeasState::searching:
            return "searching";
        case IdeasState::unavailable:
            return "unavailable";
        case IdeasState::found:
            return "found";
    }
    return "idle";
}

// An idea with no entry, or with an entry holding another alternative of the variant, is not being
// estimated.
bool isEstimating(const IdeasSlot& slot, const std::string& key) {
    auto found = slot.estimates.find(key);
    return found != slot.estimates.end() &&
           std::holds_alternative<IdeaEstimate::Estimating>(found->second.value);
}

Found found(const AppModel& model, const IdeasSlot& slot, Store store) {
    Found made;
    made.title = Strings::Ideas::ideasFor(slot.foundSeed);
    // Stays empty when no product is shown or when the shown product has no app in this store.
    if (const std::optional<Product> shown = shownProductOf(model))
        if (const std::optional<TrackedApp>& app = shown->app(store))
            made.positionsFor = Strings::Coherence::positionsFor(app->displayName(), store);
    // The count names the market kept in the slot; the page's current country stands in only when
    // the slot has none.
    const std::string country = slot.market ? slot.market->country : ShownIdeas::country(model);
    made.count =
        Strings::Ideas::count(static_cast<int64_t>(slot.ideas.size()), Strings::countryName(country));
    // Having an entry is what counts, not having a result: an idea whose check got no answer is
    // measured here. With three ideas and two entries, one of them unanswered, only the third
    // makes this true. An empty list gives false.
    const bool unmeasured = std::any_of(slot.ideas.begin(), slot.ideas.end(), [&](const WordIdea& idea) {
        return !slot.checks.contains(idea.id());
    });
    // A run keeps the control even after the last idea has its entry, otherwise its progress and
    // its stop button would vanish while it still works.
    if (unmeasured || slot.measuringAll) {
        MeasureAll all;
        all.title = Strings::Ideas::measureAll();
        if (slot.measuringAll) {
            all.working = Strings::Work::measuring(slot.measuringAll->current(), slot.measuringAll->total);
            all.stop = Strings::Work::stop();
        }
        // Outside a run, a single check under way disables the button. During a run it stays
        // enabled whatever is being checked.
        all.enabled = slot.measuringAll || slot.checking.empty();
        all.help = Strings::Ideas::measureAllHelp();
        made.measureAll = std::move(all);
    }
    made.keyword = Strings::Keywords::keyword();
    made.popularity = Strings::Keywords::popularity();
    made.popularityHelp = Strings::Estimate::columnHelp(store);
    made.position = Strings::Ideas::yourPositionAndDifficulty();
    made.positionHelp = Strings::Ideas::yourPositionHelp();
    if (slot.ideas.empty())
        made.nothing = Strings::Ideas::nothingSuggested();
    // The depth depends on the store alone, so one value serves all rows.
    const int64_t depth = cap(store);
    for (const WordIdea& idea : slot.ideas)
        made.rows.push_back(rowOf(idea, slot, store, depth));
    return made;
}

}  // namespace

// The App Store and iPad share one depth. A store added without a case of its own would silently
// take the 250 after the switch.
int64_t cap(Store store) {
    switch (store) {
        case Store::appStore:
        case Store::iPad:
            return 250;
        case Store::mac:
            return 15;
        case Store::googlePlay:
            return 30;
    }
    return 250;
}

std::optional<View> present(const AppModel& model) {
    // With no app the page shows the window's no-app state, not a search without its country.
    if (ShownPage::get(model) != Page::ideas() || !currentProductOf(model))
        return std::nullopt;
    const Store store = ShownPage::store(model);
    // This slot feeds the state, the hint, the messages and the rows below, which keeps them in
    // agreement with each other.
    const IdeasSlot slot = ShownIdeas::slot(model);
    View view;
    view.eyebrow = std::string(displayName(store));
    if (const std::optional<Product> product = currentProductOf(model))
        view.eyebrow += " · " + product->name;
    view.title = Strings::Ideas::title();
    view.intro = Strings::Ideas::intro();
    view.seed = slot.seed;
    view.placeholder = Strings::Ideas::placeholder();
    // The picker shows the country the search runs in, the fallback one too when nothing is tracked.
    const std::optional<Market> market = ShownIdeas::market(model);
    // The market wins over the plain country. The result may be empty, which the next step has to
    // allow for.
    view.country = market ? market->country : ShownIdeas::country(model);
    std::vector<std::string> offered = ShownIdeas::countries(model);
    // A picker must contain its own selection, so a selected country missing from the offered ones
    // goes first: with "us" and "gb" offered and "fr" selected, the list becomes "fr", "us", "gb".
    // An empty country adds no entry.
    if (!view.country.empty() && std::find(offered.begin(), offered.end(), view.country) == offered.end())
        offered.insert(offered.begin(), view.country);
    for (const std::string& code : offered)
        view.countries.push_back({code, Strings::flag(code), Strings::countryName(code)});
    view.countryHelp = Strings::Ideas::country();
    view.search = Strings::Ideas::search();
    view.searching = Strings::Work::searching();
    view.adding = Strings::Work::adding();
    view.state = std::string(stateText(slot.state));
    // The hint needs a found, non-empty list in a store with Apple Ads popularity, and no
    // popularity figure at all: a single figure in the slot removes it. With no figures and no
    // estimates it gives the popularity wording; with no figures but one estimate, the estimate
    // wording. The connect label is the same in both.
    if (slot.state == IdeasState::found && hasAppleAdsPopularity(store) && !slot.ideas.empty() &&
        slot.popularity.empty())
        view.hint = KeywordsPresenter::Hint{
            slot.estimates.empty() ? Strings::Keywords::popularityHint() : Strings::Estimate::hint(),
            Strings::Keywords::connectAppleAds()};
    // Each state fills only its own optional parts, so a waiting message, a no-answer message and
    // a found list never appear together. Idle fills none of them.
    switch (slot.state) {
        case IdeasState::searching:
            view.answering = Strings::Ideas::storeAnswering();
            break;
        case IdeasState::unavailable:
            // Offline is named as the other pages name it.
            view.noAnswer = slot.offline ? Strings::Onboarding::noConnection() : Strings::Ideas::noAnswer();
            // Chosen by the same flag as the message above, so that the button's wording fits the
            // reason given.
            view.tryAgain = slot.offline ? Strings::Onboarding::tryOnline() : Strings::Ideas::tryAgain();
            break;
        case IdeasState::found:
            view.found = found(model, slot, store);
            break;
        case IdeasState::idle:
            break;
    }
    // Set in every state, since the menu does not depend on how the search went.
    view.theirKeywords = TheirKeywordsPresenter::menu(model);
    return view;
}

// Serves a caller that needs a single row: it reads the slot and the store itself on each call.
// For a whole list, go through the private builder with a slot already read.
Row row(const WordIdea& idea, const AppModel& model, int64_t cap) {
    return rowOf(idea, ShownIdeas::slot(model), ShownPage::store(model), cap);
}

namespace {

// Fills the parts common to all rows first, then exactly one of four check states: measuring,
// open, unavailable or checked. The optional fields of the other states stay empty.
Row rowOf(const WordIdea& idea, const IdeasSlot& slot, Store store, int64_t cap) {
    // Every lookup below uses this key, and the row carries it as its id. The requests find an
    // idea by comparing that id with the idea's own id(), so the two must give the same string, or
    // the row's buttons would match nothing.
    const std::string key = Ideas::key(idea.text);
    Row made;
    made.id = key;
    made.text = idea.text;
    if (idea.tracked) {
        made.tracked = Strings::Ideas::alreadyTracked();
        made.trackedTitle = Strings::Ideas::tracked();
    }
    // The figure is chosen from the idea and the slot together, whereas the estimating mark below
    // depends on the slot's estimates alone; a row can carry both.
    made.popularity = KeywordsPresenter::popularity(ShownIdeas::figure(idea, slot, store), idea.text, store);
    if (isEstimating(slot, key))
        made.estimating = Strings::Estimate::estimating();
    made.measure = Strings::Ideas::measure();
    // A measure-all run disables the button of every row, including rows the run has already
    // measured.
    made.measureEnabled = !slot.measuringAll;
    made.measureHelp = Strings::Ideas::measureHelp();
    made.track = Strings::Ideas::track();
    // Only a flag: the word to show for it is sent once, in the view.
    made.adding = slot.tracking.contains(key);
    made.help = idea.tracked ? Strings::Ideas::alreadyInDaily() : Strings::Ideas::addsToDaily(idea.text);

    // Tested before the stored checks, so an idea being measured again shows as measuring and not
    // with its earlier result. Returning here leaves rank, difficulty and words empty.
    if (slot.checking.contains(key)) {
        made.check = "measuring";
        made.measuring = Strings::Work::measuring();
        return made;
    }
    // Two kinds of absence differ here: no entry means the idea has no check yet, while an entry
    // without a result means the check got no answer.
    auto check = slot.checks.find(key);
    if (check == slot.checks.end()) {
        made.check = "open";
    } else if (!check->second.checked) {
        made.check = "unavailable";
        made.words = Strings::Ideas::noAnswerShort();
    } else {
        // Borrowed from the slot, which outlives this call.
        const Ideas::Checked::Result& result = *check->second.checked;
        made.check = "checked";
        // The depth goes only into the explanation's wording; the status decides what the cell
        // says.
        made.rank = KeywordsPresenter::cell(0, result.status, false,
                                            Strings::Status::explanation(result.status, cap));
        // A checked row carries either a difficulty or the words that explain its absence, never
        // both.
        if (result.competition)
            made.difficulty = KeywordsPresenter::difficulty(*result.competition);
        else
            made.noDifficulty = Strings::Ideas::notEnoughReviews();
    }
    return made;
}

}  // namespace

// Starting from a fresh object drops whatever the passed value held before; the other writers
// begin the same way.
void to_json(JSON& json, const MeasureAll& measureAll) {
    json = JSON::object();
    json["title"] = measureAll.title;
    putOptional(json, "working", measureAll.working);
    json["enabled"] = measureAll.enabled;
    json["help"] = measureAll.help;
    putOptional(json, "stop", measureAll.stop);
}

// The check field tells which optional fields to expect: "measuring" comes with measuring,
// "unavailable" with words, "checked" with rank and either difficulty or noDifficulty, and "open"
// with none of these.
void to_json(JSON& json, const Row& row) {
    json = JSON::object();
    json["id"] = row.id;
    json["text"] = row.text;
    putOptional(json, "tracked", row.tracked);
    json["popularity"] = row.popularity;
    putOptional(json, "estimating", row.estimating);
    json["check"] = row.check;
    putOptional(json, "measuring", row.measuring);
    putOptional(json, "rank", row.rank);
    putOptional(json, "difficulty", row.difficulty);
    putOptional(json, "noDifficulty", row.noDifficulty);
    putOptional(json, "words", row.words);
    json["measure"] = row.measure;
    json["measureEnabled"] = row.measureEnabled;
    json["measureHelp"] = row.measureHelp;
    putOptional(json, "trackedTitle", row.trackedTitle);
    json["track"] = row.track;
    json["adding"] = row.adding;
    json["help"] = row.help;
}

// The rows and the measure-all control are converted by their own overloads above, so a field
// added to either type has to be written there.
void to_json(JSON& json, const Found& found) {
    json = JSON::object();
    json["title"] = found.title;
    putOptional(json, "positionsFor", found.positionsFor);
    json["count"] = found.count;
    putOptional(json, "measureAll", found.measureAll);
    json["keyword"] = found.keyword;
    json["popularity"] = found.popularity;
    json["popularityHelp"] = found.popularityHelp;
    json["position"] = found.position;
    json["positionHelp"] = found.positionHelp;
    putOptional(json, "nothing", found.nothing);
    json["rows"] = found.rows;
}

// The quoted names are what the page looks glyphs up by, and need not match the glyph's own name:
// "chart" stands for the bar chart by default.
void to_json(JSON& json, const Glyphs& glyphs) {
    glyphsToJSON(json, {{"magnifyingGlass", glyphs.magnifyingGlass},
                        {"wifiX", glyphs.wifiX},
                        {"listMagnifyingGlass", glyphs.listMagnifyingGlass},
                        {"check", glyphs.check},
                        {"plus", glyphs.plus},
                        {"chart", glyphs.chart},
                        {"caretUpDown", glyphs.caretUpDown},
                        {"question", glyphs.question}});
}

// A field added to the view reaches the page only once it is written here too. The equality in the
// header is defaulted and picks up a new field by itself, so the two can drift apart unnoticed.
void to_json(JSON& json, const View& view) {
    json = JSON::object();
    json["eyebrow"] = view.eyebrow;
    json["title"] = view.title;
    json["intro"] = view.intro;
    json["seed"] = view.seed;
    json["placeholder"] = view.placeholder;
    json["country"] = view.country;
    json["countries"] = view.countries;
    json["countryHelp"] = view.countryHelp;
    json["search"] = view.search;
    json["searching"] = view.searching;
    json["adding"] = view.adding;
    json["state"] = view.state;
    putOptional(json, "hint", view.hint);
    putOptional(json, "answering", view.answering);
    putOptional(json, "noAnswer", view.noAnswer);
    putOptional(json, "tryAgain", view.tryAgain);
    putOptional(json, "found", view.found);
    putOptional(json, "theirKeywords", view.theirKeywords);
    json["glyphs"] = view.glyphs;
}

}  // namespace quorvel::IdeasPresenter
