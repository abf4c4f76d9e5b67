/*
 * Turns the niche model and the session's page state into the view the page draws, and writes that
 * view as JSON. The phrases a stage has revealed are worked out first, and the map, the rows of
 * openings and the rows of ideas are built from that one list, while the controls go by the whole
 * reading. The model is only read here; the page state is changed in one place, where pushDelay()
 * clears the mark of a user's action. The picker lists are served apart from the view by items(),
 * which needs no model.
 */
#include "QuorvelModels/Niche/NichePresenter.h"

#include <algorithm>
#include <chrono>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Catalogue/NicheFinder.h"
#include "QuorvelCore/Strings/Niche.h"
#include "QuorvelCore/Strings/NicheScreen.h"
#include "QuorvelCore/Strings/Proposer.h"
#include "QuorvelCore/Strings/Sidebar.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+Runtime.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/Niche/NicheModel.h"
#include "QuorvelModels/Niche/NichePickers.h"

namespace quorvel {

namespace {

// Used for both the picked country and the rows of the picker, so the two read alike.
std::string countryText(const std::string& code) {
    return Strings::flag(code) + "  " + Strings::countryName(code);
}

// The shown reading's phrases as a live stage has revealed them.
std::vector<NicheFinder::Phrase> shownPhrases(const NicheModel& niche, const NichePageState& state) {
    // Without a reading the stage is given an empty list, so callers need no case of their own for
    // it.
    const std::optional<NicheFinder::Result>& shown = niche.result.get();
    return NicheStage::revealing(shown ? shown->phrases : std::vector<NicheFinder::Phrase>{}, state.revealed);
}

// Ranks the phrases first, then lets the frozen order and the selection have their say. Both the
// drawn rows and order() come through here, which keeps them in step.
std::vector<int64_t> listed(const NicheModel& niche, const std::vector<NicheFinder::Phrase>& phrases,
                            const NichePageState& state) {
    return NicheList::order(NicheList::ranked(phrases), state.frozen, niche.selected.get());
}

// The store goes out as its stored text and a missing title as an empty name, the form the page's
// JSON needs.
NichePresenter::Prefill prefillOf(const NichePlanRequest& request) {
    return {request.title.value_or(""), request.phrases, std::string(storedValue(request.store)),
            request.country};
}

}  // namespace

MainQueue::Duration NichePageState::pushDelay(const AppModel& model) {
    const bool acted = asked;
    // Cleared before the first return, so an action counts for one call only, whichever way the
    // method ends.
    asked = false;
    const std::optional<Page>& page = ShownPage::get(model);
    // Another page on screen, or a user waiting to see the effect of an action, means no delay.
    if (!page || page->screen() != Page::Screen::niche || acted)
        return MainQueue::Duration::zero();
    const NicheModel* niche = NicheModel::of(model);
    if (!niche || !niche->running.get())
        return MainQueue::Duration::zero();
    // A run changes the model without the user asking, so its events can be held back a little.
    return std::chrono::milliseconds(60);
}

// Gives no view unless the niche page is the one shown and the application model has a runtime.
// The runtime is needed for today's date as well as for the niche model.
std::optional<NichePresenter::View> NichePresenter::present(const AppModel& model,
                                                            const NichePageState& state) {
    const std::optional<Page>& page = ShownPage::get(model);
    if (!page || page->screen() != Page::Screen::niche)
        return std::nullopt;
    const NicheModel* niche = NicheModel::of(model);
    if (!niche || !runtimeOf(model))
        return std::nullopt;
    return present(*niche, state, runtimeOf(model)->today());
}

NichePresenter::View NichePresenter::present(const NicheModel& niche, const NichePageState& state,
                                             const Day& today) {
    // Revealed once and handed to the three blocks below, so a phrase the stage still hides is
    // missing from all of them alike.
    const std::vector<NicheFinder::Phrase> phrases = shownPhrases(niche, state);
    View view;
    // Either a reading or kept ideas is enough for this block; with neither, the view carries no
    // ideas at all.
    if (niche.result.get() || niche.ideas.get())
        view.ideas = ideas(niche, phrases);
    view.title = Strings::Niche::title();
    view.lead = Strings::NicheScreen::lead();
    view.controls = controls(niche, today);
    // Until the page has reported its width, 640 is used, which makes the map 450 high.
    view.map = map(niche, phrases, state.mapWidth.value_or(640));
    view.openings = openings(niche, phrases, listed(niche, phrases, state));
    return view;
}

// Describes the pickers, the read button and the line of status below them. The running flag is
// taken once and decides the help texts, whether picking is possible and which status is shown.
NichePresenter::Controls NichePresenter::controls(const NicheModel& niche, const Day& today) {
    const std::optional<NicheFinder::Result>& shown = niche.result.get();
    const std::optional<NicheFinder::Run> run =
        shown ? std::optional<NicheFinder::Run>(shown->run) : std::nullopt;
    const bool running = niche.running.get().has_value();
    const std::optional<int64_t>& genre = niche.genre.get();

    Controls controls;
    controls.label = Strings::NicheScreen::categoryToRead();
    controls.store = Strings::NicheScreen::store();
    controls.appStore = "App Store";
    controls.googlePlay = "Google Play";
    controls.googlePlayReason = Strings::NicheScreen::googlePlayReason();
    controls.googlePlayUnavailable = Strings::NicheScreen::googlePlayUnavailable();
    controls.findKeywords = Strings::Sidebar::findKeywords();
    controls.countryTitle = Strings::Niche::country();
    controls.country = {niche.country.get(), countryText(niche.country.get())};
    controls.countryHelp = running ? Strings::NicheScreen::whileRunning() : Strings::Niche::country();
    controls.searchCountry = Strings::NicheScreen::searchCountry();
    controls.noCountry = Strings::NicheScreen::noCountry();
    controls.categoryTitle = Strings::Niche::category();
    controls.category = genre ? Strings::Niche::category(*genre) : Strings::NicheScreen::chooseCategory();
    controls.genre = genre;
    controls.categoryHelp = running ? Strings::NicheScreen::whileRunning() : Strings::Niche::category();
    controls.noCategory = Strings::Niche::nothingFound();
    // Matches the model, which ignores a new country or category while a run is under way.
    controls.picking = !running;
    // The title offers to go on when today's reading was left unfinished. The button works only
    // when no run is under way, the pick makes a niche, and today's reading is neither finished
    // nor blocked; a missing category makes no niche and so disables it.
    controls.read = {niche.canContinue() ? Strings::Niche::goOn() : Strings::NicheScreen::read(),
                     !running && niche.niche() && !niche.isDoneToday() && !niche.isBlockedToday(),
                     readHelp(niche)};
    // During a run the date of the last reading is left out.
    if (!running)
        controls.lastReading = NicheStatus::lastReading(run, today, Calendar::current());
    const std::optional<NicheFinder::Progress>& progress = niche.progress.get();
    // Progress and ending exclude each other. Progress needs both a run and a report; when either
    // is missing, ending() gets the chance to supply a line and is told whether a run is under
    // way.
    if (progress && running) {
        controls.progress = Progress{NicheStatus::progress(*progress), Strings::Niche::stop()};
    } else if (std::optional<NicheStatus::Line> line =
                   NicheStatus::ending(niche.ending.get(), niche.failure.get(), run, running, today)) {
        // The flag is worked out here, so the JSON can carry it as a plain value.
        controls.ending = Ending{*line, line->blocking()};
    }
    return controls;
}

// Explains the state of the read button. The tests go in order and the first that holds decides:
// during a run the text says so, even if the same niche was also finished or blocked today. The
// general help is left for when none of them holds.
std::string NichePresenter::readHelp(const NicheModel& niche) {
    if (niche.running.get())
        return Strings::NicheScreen::whileRunning();
    if (!niche.genre.get())
        return Strings::NicheScreen::pickFirst();
    if (niche.isDoneToday())
        return Strings::NicheScreen::doneToday();
    if (niche.isBlockedToday()) {
        const std::optional<NicheFinder::Result>& shown = niche.result.get();
        // The text takes the number of searches made before the block, or 0 without a reading. The
        // core may have no text for an ending, and an empty one is used then.
        return Strings::Niche::ending(NicheFinder::Ending::blocked, shown ? shown->run.searched : 0)
            .value_or("");
    }
    return Strings::NicheScreen::readHelp();
}

// Builds the list in the order it is given, so any freezing or ranking must be done by the caller.
// The rows follow the visible phrases, but the count of chosen openings and the plan values come
// from the model.
NichePresenter::Openings NichePresenter::openings(const NicheModel& niche,
                                                  const std::vector<NicheFinder::Phrase>& phrases,
                                                  const std::vector<int64_t>& order) {
    const std::optional<NicheFinder::Result>& shown = niche.result.get();
    const std::optional<int64_t> apps = shown ? shown->run.apps : std::nullopt;
    const std::set<int64_t>& chosen = niche.chosen.get();

    Openings openings;
    openings.title = Strings::NicheScreen::bestOpenings();
    openings.note = Strings::NicheScreen::bestOpeningsNote();
    for (NicheList::Row& row : NicheList::rows(phrases, apps, order, niche.selected.get(), chosen)) {
        // Made before the next line, which moves the row and its term away.
        std::string choose = Strings::NicheScreen::choose(row.term);
        openings.rows.push_back({std::move(row), std::move(choose)});
    }
    // "No opening" is a verdict, so it needs a finished run, none under way, and at least one
    // phrase with a popularity. A finished reading of 12 phrases without a single popularity still
    // gets the waiting text.
    if (openings.rows.empty()) {
        const bool measured = std::ranges::any_of(
            phrases, [](const NicheFinder::Phrase& phrase) { return phrase.popularity.has_value(); });
        const bool finished = !niche.running.get() && shown && shown->run.finished();
        openings.empty =
            finished && measured ? Strings::NicheScreen::noOpening() : Strings::NicheScreen::listWaiting();
    }
    // Counts the model's whole set, so a chosen phrase that a stage has not yet revealed is
    // included.
    const auto n = static_cast<int64_t>(chosen.size());
    openings.chosen = Strings::NicheScreen::chosen(n);
    openings.chosenCount = n;
    // With nothing chosen the plan button is off and its help asks the user to choose some; from
    // one on it is enabled.
    openings.plan = {Strings::NicheScreen::planWithThese(), n != 0,
                     n != 0 ? Strings::NicheScreen::planWithTheseHelp() : Strings::NicheScreen::chooseSome()};
    // No title is given here, so the plan's name starts empty. When there are no phrases to plan
    // with, there is no request and the view has no prefill.
    if (std::optional<NichePlanRequest> request = niche.planRequest(niche.chosenPhrases(), std::nullopt))
        openings.prefill = prefillOf(*request);
    return openings;
}

// Fills the block in two steps: rows, title and problem come in every case, while the lead, byline
// and ask button are added only when no request is under way.
NichePresenter::Ideas NichePresenter::ideas(const NicheModel& niche,
                                            const std::vector<NicheFinder::Phrase>& phrases) {
    const std::optional<NicheIdeas::Kept>& kept = niche.ideas.get();
    const std::optional<NicheFinder::Result>& shown = niche.result.get();
    Ideas block;
    for (NicheIdeaRows::Row& row : NicheIdeaRows::rows(kept, phrases)) {
        // The row is copied, not moved, because its phrases and title are needed again for the
        // plan request.
        IdeaRow made{row, Strings::NicheScreen::planThisAppHelp(row.title), std::nullopt};
        // The country, store and genre of a plan come from the shown run, so ideas without a
        // reading, or an idea without phrases, get no prefill.
        if (shown)
            if (std::optional<NichePlanRequest> request =
                    NichePlanRequest::of(shown->run, row.phrases, row.title))
                made.prefill = prefillOf(*request);
        block.rows.push_back(std::move(made));
    }
    block.title = Strings::NicheScreen::ideas();
    block.asking = niche.askingIdeas.get();
    block.arrival = niche.ideasArrival.get();
    block.problem = niche.ideasProblem.get();
    block.planThisApp = Strings::NicheScreen::planThisApp();
    // While the agent is being asked, earlier rows stay visible, but returning here leaves out the
    // ask button, so the page has none to offer for a second request. The note of a wait takes the
    // place of the general thinking text.
    if (block.asking) {
        block.waiting = niche.waitNote.get().value_or(Strings::Proposer::thinkingAWhile());
        return block;
    }
    // Exactly one of the two is set. The lead invites a first request; the byline needs kept
    // ideas, and the test of `kept` before it is what allows reading them.
    if (!kept || block.rows.empty())
        block.lead = Strings::NicheScreen::ideasLead();
    else
        block.byline =
            NicheIdeaRows::byline(*kept, niche.ideasAreFresh(), niche.quota.get(), Calendar::current());
    const std::optional<std::string> unavailable = niche.ideasUnavailable();
    // Without rows the button asks for a first set and is the primary one; with rows it offers
    // others and is not. Its note gives the reason when asking is impossible, otherwise the cost.
    block.ask =
        Ask{block.rows.empty() ? Strings::NicheScreen::suggest() : Strings::NicheScreen::suggestOthers(),
            block.rows.empty(), !unavailable, unavailable.value_or(NicheIdeaRows::cost(niche.quota.get()))};
    return block;
}

// Gives the ordinals as the rows are drawn, which is the order moveSelection() must be passed for
// a step to land on the next visible row.
std::vector<int64_t> NichePresenter::order(const NicheModel& niche, const NichePageState& state) {
    return listed(niche, shownPhrases(niche, state), state);
}

// An unknown list name gives none, which the caller can tell from the empty list of a query that
// matches nothing.
std::optional<std::vector<NichePresenter::Item>> NichePresenter::items(std::string_view which,
                                                                       std::string_view query) {
    std::vector<Item> items;
    if (which == "country") {
        for (const std::string& code : NichePickers::countries(query))
            items.push_back({code, countryText(code), false});
    } else if (which == "category") {
        // The genre number becomes text because one item type with a text id serves both lists.
        for (const NichePickers::Category& category : NichePickers::categories(query))
            items.push_back({std::to_string(category.id), category.name, category.indented});
    } else {
        return std::nullopt;
    }
    return items;
}

void to_json(JSON& json, const NichePresenter::Item& item) {
    json = JSON::object();
    json["id"] = item.id;
    json["text"] = item.text;
    json["indented"] = item.indented;
}

void to_json(JSON& json, const NichePresenter::Country& country) {
    json = JSON::object();
    json["code"] = country.code;
    json["text"] = country.text;
}

void to_json(JSON& json, const NichePresenter::Action& action) {
    json = JSON::object();
    json["title"] = action.title;
    json["enabled"] = action.enabled;
    json["help"] = action.help;
}

// The page-only keys follow the base record's own, in one object.
void to_json(JSON& json, const NichePresenter::Progress& progress) {
    // Starts from the base record's object; assigning it after the extra key would wipe that key
    // out.
    json = JSON(progress.base);
    json["stop"] = progress.stop;
}

void to_json(JSON& json, const NichePresenter::Ending& ending) {
    json = JSON(ending.base);
    json["blocking"] = ending.blocking;
}

void to_json(JSON& json, const NichePresenter::Row& row) {
    json = JSON(row.base);
    json["choose"] = row.choose;
}

// The genre is left out while no category is picked, though the category text is still there with
// its prompt. At most one of progress and ending appears, as controls() sets them in opposite
// branches.
void to_json(JSON& json, const NichePresenter::Controls& controls) {
    json = JSON::object();
    json["label"] = controls.label;
    json["store"] = controls.store;
    json["appStore"] = controls.appStore;
    json["googlePlay"] = controls.googlePlay;
    json["googlePlayReason"] = controls.googlePlayReason;
    json["googlePlayUnavailable"] = controls.googlePlayUnavailable;
    json["findKeywords"] = controls.findKeywords;
    json["countryTitle"] = controls.countryTitle;
    json["country"] = controls.country;
    json["countryHelp"] = controls.countryHelp;
    json["searchCountry"] = controls.searchCountry;
    json["noCountry"] = controls.noCountry;
    json["categoryTitle"] = controls.categoryTitle;
    json["category"] = controls.category;
    if (controls.genre)
        json["genre"] = *controls.genre;
    json["categoryHelp"] = controls.categoryHelp;
    json["noCategory"] = controls.noCategory;
    json["picking"] = controls.picking;
    json["read"] = controls.read;
    if (controls.lastReading)
        json["lastReading"] = *controls.lastReading;
    if (controls.progress)
        json["progress"] = *controls.progress;
    if (controls.ending)
        json["ending"] = *controls.ending;
}

// The name is written even when empty, so the page finds the key for a plan without a title.
void to_json(JSON& json, const NichePresenter::Prefill& prefill) {
    json = JSON::object();
    json["name"] = prefill.name;
    json["phrases"] = prefill.phrases;
    json["store"] = prefill.store;
    if (prefill.country)
        json["country"] = *prefill.country;
}

void to_json(JSON& json, const NichePresenter::Openings& openings) {
    json = JSON::object();
    json["title"] = openings.title;
    json["note"] = openings.note;
    json["rows"] = openings.rows;
    // Present only when there are no rows, so the page can take the key itself as the sign of an
    // empty list.
    if (openings.empty)
        json["empty"] = *openings.empty;
    json["chosen"] = openings.chosen;
    json["chosenCount"] = openings.chosenCount;
    json["plan"] = openings.plan;
    if (openings.prefill)
        json["prefill"] = *openings.prefill;
}

void to_json(JSON& json, const NichePresenter::IdeaRow& row) {
    json = JSON(row.base);
    json["planHelp"] = row.planHelp;
    if (row.prefill)
        json["prefill"] = *row.prefill;
}

void to_json(JSON& json, const NichePresenter::Ask& ask) {
    json = JSON::object();
    json["title"] = ask.title;
    json["primary"] = ask.primary;
    json["enabled"] = ask.enabled;
    json["note"] = ask.note;
}

// The optional keys tell the page its state: "waiting" comes only during a request, and "ask" with
// either "lead" or "byline" only outside one. A problem can stand beside either.
void to_json(JSON& json, const NichePresenter::Ideas& ideas) {
    json = JSON::object();
    json["title"] = ideas.title;
    if (ideas.byline)
        json["byline"] = *ideas.byline;
    json["asking"] = ideas.asking;
    json["skeletons"] = ideas.skeletons;
    json["rows"] = ideas.rows;
    if (ideas.lead)
        json["lead"] = *ideas.lead;
    json["arrival"] = ideas.arrival;
    if (ideas.ask)
        json["ask"] = *ideas.ask;
    if (ideas.waiting)
        json["waiting"] = *ideas.waiting;
    if (ideas.problem)
        json["problem"] = *ideas.problem;
    json["planThisApp"] = ideas.planThisApp;
}

void to_json(JSON& json, const NichePresenter::Glyphs& glyphs) {
    glyphsToJSON(json, {{"info", glyphs.info},
                        {"caretDown", glyphs.caretDown},
                        {"check", glyphs.check},
                        {"warningCircle", glyphs.warningCircle},
                        {"listMagnifyingGlass", glyphs.listMagnifyingGlass},
                        {"lightbulb", glyphs.lightbulb},
                        {"appStore", glyphs.appStore},
                        {"googlePlay", glyphs.googlePlay}});
}

void to_json(JSON& json, const NichePresenter::View& view) {
    json = JSON::object();
    json["title"] = view.title;
    json["lead"] = view.lead;
    json["controls"] = view.controls;
    json["map"] = view.map;
    json["openings"] = view.openings;
    if (view.ideas)
        json["ideas"] = *view.ideas;
    // present() does not set the glyphs, so they go out with the values a new view starts with.
    json["glyphs"] = view.glyphs;
}

}  // namespace quorvel
