/*
 * Turns a TheirKeywordsModel into the texts, flags and rows of the competitor keywords sheet, and
 * that view into JSON. present() reads the observed fields, decides between a run under way, a
 * search done today and a start button, and lets list() build the table from the stored result.
 * Nothing is written back to the model. menu() stands apart from the sheet's model and works from
 * the competitors on screen. The to_json functions nest as the view does, from the sheet through
 * its list to columns and rows.
 */
#include "QuorvelModels/TheirKeywords/TheirKeywordsPresenter.h"

#include <algorithm>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Strings/Estimate.h"
#include "QuorvelCore/Strings/Ideas.h"
#include "QuorvelCore/Strings/Keywords.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/TheirKeywords.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelModels/Competitors/CompetitorFollows.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/TheirKeywords/TheirKeywordsModel.h"

namespace quorvel::TheirKeywordsPresenter {

namespace {

// The competitor's rank: "#" and the place, signal within the first 10.
KeywordsPresenter::Position theirs(int64_t rank) {
    KeywordsPresenter::Position position;
    position.text = "#" + std::to_string(rank);
    position.hue = rank <= 10 ? Hue::signal : Hue::ink;
    position.numeral = true;
    return position;
}

// The line shown during a run. Before the first report, and while the run is still reading, there
// is nothing to count.
std::string working(const std::optional<TheirKeywords::Progress>& progress) {
    if (!progress || progress->phase == TheirKeywords::Phase::reading)
        return Strings::TheirKeywords::reading();
    // `done` counts finished steps, so one more names the step under way, held within the total. 4
    // done of 20 shows 5, 20 of 20 stays at 20, and a total of 0 shows 1.
    const int64_t shown = std::min(progress->done + 1, std::max<int64_t>(progress->total, 1));
    return progress->phase == TheirKeywords::Phase::searching
               ? Strings::TheirKeywords::searching(shown, progress->total)
               : Strings::TheirKeywords::estimating(shown, progress->total);
}

// Builds the table for a result with at least one search; present() does not call it otherwise.
// Title, counts and columns are filled even when no row was found.
List list(const TheirKeywordsModel& model, const TheirKeywords::Result& result) {
    const Store store = model.target.store;
    const int64_t depth = searchCap(store);
    const std::set<std::string>& tracking = model.tracking.get();
    List made;
    made.title = Strings::TheirKeywords::whereTheyShow();
    const int64_t count = static_cast<int64_t>(result.rows.size());
    made.detail = Strings::TheirKeywords::found(count, result.searched, result.day);
    made.showAll = Strings::Lists::showAll(count);
    made.showLess = Strings::Lists::showLess();
    // No rows can also mean that the run for this country has not found any yet, so the text
    // speaks of none found only when no such run is going. Without a run, runningCountry is empty
    // and equals no country.
    if (result.rows.empty())
        made.empty = model.runningCountry.get() == model.country.get()
                         ? Strings::TheirKeywords::reading()
                         : Strings::TheirKeywords::noneFound(model.target.name, result.searched);
    // The keyword's own column is the only one without a help text. The order follows the fields
    // of a row: term, their place, yours, popularity, difficulty.
    made.columns = {{Strings::Keywords::keyword(), std::nullopt},
                    {Strings::TheirKeywords::theirPosition(), Strings::TheirKeywords::theirPositionHelp()},
                    {Strings::TheirKeywords::yourPosition(), Strings::TheirKeywords::yourPositionHelp()},
                    {Strings::Keywords::popularity(), Strings::Estimate::columnHelp(store)},
                    {Strings::Keywords::difficulty(), Strings::Keywords::difficultyHelp()}};
    for (const TheirKeywords::Row& one : result.rows) {
        Row row;
        row.id = one.id();
        row.term = one.term;
        row.source = Strings::TheirKeywords::source(one.source, store);
        row.their = theirs(one.theirRank);
        // Without a rank of its own, the app shows as not ranked within `depth`, the number of
        // places a search in this store covers, and not as unmeasured.
        row.yours = KeywordsPresenter::position(
            one.yourRank ? ObservationStatus::measured(*one.yourRank) : ObservationStatus::notRanked(depth),
            depth);
        row.popularity = KeywordsPresenter::popularity(one.popularity, one.term, store);
        // Left out when the competition is unknown; the word for that case goes with every row.
        if (one.competition)
            row.difficulty = KeywordsPresenter::difficulty(*one.competition);
        row.difficultyUnknown = Strings::Keywords::difficultyUnknown();
        if (one.tracked)
            row.tracked = Strings::Ideas::tracked();
        row.track = Strings::Ideas::track();
        // Matches the id that TheirKeywordsModel::track() puts into `tracking`, so both sides must
        // take it from Row::id().
        row.adding = tracking.contains(row.id);
        row.addingWord = Strings::Work::adding();
        row.help = one.tracked ? Strings::Ideas::alreadyInDaily() : Strings::Ideas::addsToDaily(one.term);
        made.rows.push_back(std::move(row));
    }
    return made;
}

}  // namespace

// Gives nothing when there is no model or the owner has the sheet closed. A model outlives its
// sheet, so having one does not mean that it is shown.
std::optional<View> present(const std::shared_ptr<TheirKeywordsModel>& sheet, const AppModel& owner) {
    if (!sheet || !theirKeywordsShown(owner))
        return std::nullopt;
    const TheirKeywordsModel& model = *sheet;
    // Today is worked out at each call, so a sheet left open past midnight offers a new search the
    // next time it is presented.
    const Day today = Day::of(now(), model.runtime.calendar);
    const TheirKeywords::Target& target = model.target;
    const std::string& country = model.country.get();

    View view;
    view.eyebrow = Strings::TheirKeywords::title() + " \u00B7 " + std::string(displayName(target.store));
    view.store = std::string(storedValue(target.store));
    view.storeID = target.storeID;
    view.name = target.name;
    view.done = Strings::TheirKeywords::done();
    view.lead = Strings::TheirKeywords::lead(target.name, target.store, country);
    view.country = country;
    for (const std::string& code : model.countries())
        view.countries.push_back(OnboardingPresenter::country(code));
    const std::optional<std::string>& running = model.runningCountry.get();
    // The country cannot be changed in the view while a run is going.
    view.countryEnabled = !running;
    view.countryHelp = Strings::Ideas::country();
    const std::optional<TheirKeywords::Result>& result = model.result.get();
    // One of three states is filled: the run with its stop button, the note that today's search is
    // done, or the start button. A finished result dated after today, as when the clock was set
    // back, also counts as done, hence >= and not ==.
    if (running) {
        view.working = working(model.progress.get());
        view.stop = Strings::Work::stop();
    } else if (result && result->day >= today && result->finished) {
        view.searchedToday =
            Note{Strings::TheirKeywords::searchedToday(), Strings::TheirKeywords::searchedTodayHelp()};
    } else {
        Start start;
        // No result reads as a first search. One of today gets here only unfinished and offers to
        // go on; one of another day, finished or not, offers to search again.
        start.title = !result                ? Strings::TheirKeywords::find()
                      : result->day == today ? Strings::TheirKeywords::goOn()
                                             : Strings::TheirKeywords::again();
        // The same condition under which TheirKeywordsModel::start() would do nothing, so the
        // button is not offered as usable without a market.
        start.enabled = model.market().has_value();
        start.help = Strings::TheirKeywords::openHelp(target.name);
        view.start = std::move(start);
    }
    // Filled whatever the state above. start() clears both fields, so the ending and notice shown
    // date from after the latest start.
    view.ending = model.ending.get();
    view.notice = ViewOutcome::of(model.notice.get());
    const bool loaded = model.loaded.get();
    // Holds only before the first load has finished. In that state neither the list nor the text
    // for nothing searched is filled, so the sheet does not claim an empty result too early. A
    // stored result with 0 searches gets that text instead of a table.
    view.loading = !loaded && !result;
    // A run that made no search (offline from its start) leaves nothing to count.
    if (result && result->searched > 0)
        view.list = list(model, *result);
    else if (loaded || result)
        view.nothingYet = Strings::TheirKeywords::nothingYet();
    return view;
}

// Without competitors on screen there is no menu at all, rather than an empty one.
std::optional<Menu> menu(const AppModel& model) {
    const std::vector<TrackedApp> apps = CompetitorFollows::competitorsOnScreen(model);
    if (apps.empty())
        return std::nullopt;
    // Sets the title, the help and an empty list of items; the two glyphs keep the defaults of the
    // type.
    Menu menu{Strings::TheirKeywords::title(), Strings::TheirKeywords::menuHelp(), {}};
    for (const TrackedApp& app : apps)
        menu.items.push_back(Menu::Item{app.storeID, app.displayName()});
    return menu;
}

// Here and in the functions below, the number given to JSONFields equals the count of fields
// added, optional ones included. Change it together with the fields.
void to_json(JSON& json, const Start& start) {
    JSONFields(json, 3).add("title", start.title).add("enabled", start.enabled).add("help", start.help);
}

void to_json(JSON& json, const Note& note) {
    JSONFields(json, 2).add("text", note.text).add("help", note.help);
}

void to_json(JSON& json, const Column& column) {
    JSONFields(json, 2).add("title", column.title).optional("help", column.help);
}

void to_json(JSON& json, const Row& row) {
    // 13 fields, of which difficulty and tracked are optional.
    JSONFields(json, 13)
        .add("id", row.id)
        .add("term", row.term)
        .add("source", row.source)
        .add("their", row.their)
        .add("yours", row.yours)
        .add("popularity", row.popularity)
        .optional("difficulty", row.difficulty)
        .add("difficultyUnknown", row.difficultyUnknown)
        .optional("tracked", row.tracked)
        .add("track", row.track)
        .add("adding", row.adding)
        .add("addingWord", row.addingWord)
        .add("help", row.help);
}

void to_json(JSON& json, const List& list) {
    JSONFields(json, 7)
        .add("title", list.title)
        .add("detail", list.detail)
        .add("showAll", list.showAll)
        .add("showLess", list.showLess)
        .optional("empty", list.empty)
        .add("columns", list.columns)
        .add("rows", list.rows);
}

void to_json(JSON& json, const View& view) {
    // The glyphs are gathered in an object of their own, which is moved into the view as its last
    // field and counts as one of the 20.
    JSON glyphs;
    glyphsToJSON(glyphs, {{"magnifyingGlass", view.glyphs.magnifyingGlass},
                          {"listMagnifyingGlass", view.glyphs.listMagnifyingGlass},
                          {"check", view.glyphs.check},
                          {"checkCircle", view.glyphs.checkCircle},
                          {"plus", view.glyphs.plus},
                          {"warningCircle", view.glyphs.warningCircle},
                          {"caretUpDown", view.glyphs.caretUpDown},
                          {"question", view.glyphs.question}});
    JSONFields(json, 20)
        .add("eyebrow", view.eyebrow)
        .add("store", view.store)
        .add("storeID", view.storeID)
        .add("name", view.name)
        .add("done", view.done)
        .add("lead", view.lead)
        .add("country", view.country)
        .add("countries", view.countries)
        .add("countryEnabled", view.countryEnabled)
        .add("countryHelp", view.countryHelp)
        .optional("working", view.working)
        .optional("start", view.start)
        .optional("searchedToday", view.searchedToday)
        .optional("stop", view.stop)
        .optional("ending", view.ending)
        .optional("notice", view.notice)
        .optional("list", view.list)
        .optional("nothingYet", view.nothingYet)
        .add("loading", view.loading)
        .add("glyphs", std::move(glyphs));
}

void to_json(JSON& json, const Menu::Item& item) {
    JSONFields(json, 2).add("storeID", item.storeID).add("name", item.name);
}

void to_json(JSON& json, const Menu& menu) {
    // The menu's two glyphs are written as raw values beside its texts, not in a nested object as
    // in the view.
    JSONFields(json, 5)
        .add("title", menu.title)
        .add("help", menu.help)
        .add("items", menu.items)
        .add("binoculars", rawValue(menu.binoculars))
        .add("caretDown", rawValue(menu.caretDown));
}

}  // namespace quorvel::TheirKeywordsPresenter
