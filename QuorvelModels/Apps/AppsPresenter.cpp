/*
 * Composes the apps page's view from the app model and the page's own state. present() reads the
 * tracked apps and the country once and hands them to the builders of the search, import,
 * placeholder, tracked and track blocks, so all of them describe the same moment. The builders
 * only read: ids held in the state, such as the app being linked or removed, are compared with a
 * row's id to decide what that row shows. Two stores are searched, one column each, and a column
 * is in one of several states: waiting, without an answer, empty or filled.
 */
#include "QuorvelModels/Apps/AppsPresenter.h"

#include <algorithm>

#include "QuorvelCore/Records/DeveloperAccounts/AppleHolder.h"
#include "QuorvelCore/Strings/Apps.h"
#include "QuorvelCore/Strings/Catalogue.h"
#include "QuorvelCore/Strings/Connections.h"
#include "QuorvelCore/Strings/Devices.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/Work.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/AppModel/AppModel+Icons.h"
#include "QuorvelModels/AppModel/AppModel+Lookups.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/Apps/AppsState.h"
#include "QuorvelModels/Glyphs/StoreSegments+Logo.h"

namespace quorvel::AppsPresenter {

namespace {

// Must give the same text as FoundApp::id(), because resultRow() looks that id up in a set built
// from these keys. It is the store's code, a colon and the store id.
std::string key(Store store, const std::string& storeID) {
    return std::string(storedValue(store)) + ":" + storeID;
}

Results::Row resultRow(const FoundApp& app, const AppsState& state, const std::set<std::string>& here) {
    Results::Row row;
    row.id = app.id();
    row.store = std::string(storedValue(app.store));
    row.storeID = app.storeID;
    row.name = app.name;
    // The second line falls back from the subtitle to the rating and then to the store id. An
    // empty subtitle counts as none, so the line is not left blank by it.
    if (app.subtitle && !app.subtitle->empty())
        row.detail = *app.subtitle;
    else if (std::optional<std::string> rating = Strings::rating(app.face))
        row.detail = std::move(*rating);
    else
        row.detail = app.storeID;
    row.here = here.contains(row.id);
    const std::optional<std::string>& addingFound = state.addingFound.get();
    // With no add running the optional is empty and equals no id. While one runs, its row is
    // adding and all rows are disabled, that one included, so adds go one at a time.
    row.adding = addingFound == row.id;
    row.enabled = !addingFound;
    return row;
}

// The set of followed apps is built once here and shared by both columns, so a row needs one
// lookup instead of a walk over the tracked apps.
Results results(const AppsState& state, const std::string& country, const std::vector<TrackedApp>& apps) {
    std::set<std::string> here;
    for (const TrackedApp& app : apps)
        here.insert(key(app.store, app.storeID));
    Results results;
    results.searchedIn = Strings::Catalogue::searchedIn();
    results.country = OnboardingPresenter::country(country);
    results.chooser = OnboardingPresenter::chooser(OnboardingCountries::all());
    results.columns = {column(Store::appStore, state, country, here),
                       column(Store::googlePlay, state, country, here)};
    results.add = Strings::Apps::add();
    results.tracked = Strings::Catalogue::tracked();
    results.adding = Strings::Work::adding();
    return results;
}

Add add(const AppsState& state, const std::string& country, const std::vector<TrackedApp>& apps) {
    Add add;
    add.title = Strings::Apps::addApp();
    add.placeholder = Strings::Catalogue::searchPlaceholder();
    add.shortName = Strings::Apps::shortName();
    add.itsMine = Strings::Apps::itsMine();
    // A reference in the state means the app is already named, so the button adds it directly;
    // otherwise it searches.
    add.button = state.reference.get() ? Strings::Apps::add() : Strings::Catalogue::search();
    // A search takes precedence when both flags are set, so one text is shown at most.
    if (state.searching.get())
        add.working = Strings::Work::searching();
    else if (state.adding.get())
        add.working = Strings::Work::adding();
    add.message = ViewOutcome::of(state.message.get());
    // The search itself opens the results: on a first search there are no answers yet, and without
    // this test the columns' waiting words would not appear.
    if (state.searching.get() || !state.answers.get().empty())
        add.results = results(state, country, apps);
    return add;
}

NotOut notOut(const AppsState& state) {
    NotOut block;
    block.title = Strings::Devices::notOutTitle();
    block.note = Strings::Devices::notOutNote();
    block.name = Strings::Devices::name();
    block.storeLabel = Strings::Devices::store();
    block.stores = draftStores();
    block.storeID = Strings::Devices::storeID();
    block.storeIDHelp = Strings::Devices::storeIDHelp();
    block.itsMine = Strings::Apps::itsMine();
    block.add = Strings::Apps::add();
    block.busy = state.draftAdding.get();
    block.message = ViewOutcome::of(state.draftMessage.get());
    return block;
}

// The id comes as its own argument because app.id is optional and tracked() has already unwrapped
// it. The full list of apps is needed for twins().
Tracked::Row trackedRow(const TrackedApp& app, int64_t id, const AppModel& model, const AppsState& state,
                        const std::vector<TrackedApp>& apps) {
    Tracked::Row row;
    row.id = id;
    row.store = std::string(displayName(app.store));
    row.storeGlyph = StoreSegments::logo(app.store);
    row.name = app.name;
    // This set comes from the product figures and is a separate test from isDraft(), which rules
    // the detail line and the link field below.
    if (ProductFigures::unreleased(model).contains(id))
        row.notOut = Strings::Devices::notOut();
    // A placeholder's store id is no id of the store's: its detail says it is not out instead.
    row.detail = (app.isDraft() ? Strings::Devices::notOut() : app.storeID) + dot +
                 ProductFigures::competitorRole(model, app) + dot +
                 Strings::Apps::keywordsTracked(ProductFigures::phraseCount(model, app));
    // The state holds one row message with the id it belongs to, so a new message on another row
    // replaces the earlier one.
    if (state.rowMessageID.get() == id)
        row.message = ViewOutcome::of(state.rowMessage.get());
    if (app.isDraft()) {
        const std::optional<int64_t>& linking = state.linking.get();
        // The values follow the field order: placeholder, title, busy, enabled, help. With linking
        // at 7, row 7 is busy and row 9 is not, but both are disabled until it ends.
        row.link = Tracked::Link{Strings::Devices::linkPlaceholder(), Strings::Devices::link(), linking == id,
                                 !linking, Strings::Devices::itsOut()};
    }
    const std::optional<std::string>& twinning = state.twinning.get();
    for (const Store other : twins(app, apps)) {
        const std::string code(storedValue(other));
        // The state names the twin being added by row id and store code joined with "|", so row 7
        // matches only text starting with "7|". Whatever sets twinning has to use the same form.
        // While it is set, the twin buttons of all rows are disabled.
        row.twins.push_back(Tracked::Twin{code, Strings::Devices::alsoOn(other),
                                          twinning == std::to_string(id) + "|" + code, !twinning});
    }
    row.remove = Strings::Apps::remove();
    if (state.removingID.get() == id)
        row.removing = Strings::Work::removing();
    return row;
}

Tracked tracked(const AppModel& model, const AppsState& state, const std::vector<TrackedApp>& apps) {
    Tracked block;
    block.title = Strings::Apps::trackedApps();
    // An app without an id gets no row, as the page could not name it in an action; it still
    // counts when twins() looks for versions already followed.
    for (const TrackedApp& app : apps)
        if (app.id)
            block.rows.push_back(trackedRow(app, *app.id, model, state, apps));
    // state.removing holds the app the question is about, while removingID marks the row whose
    // removal is running.
    if (const std::optional<TrackedApp>& removing = state.removing.get())
        block.removing =
            ViewConfirm{Strings::Apps::removeQuestion(removing->name), Strings::Apps::removeMessage(),
                        Strings::Apps::removeWithHistory(), Strings::Connections::cancel()};
    return block;
}

Track track(const AppsState& state, const std::vector<TrackedApp>& apps) {
    Track block;
    block.title = Strings::Apps::trackKeyword();
    block.choose = Strings::Apps::choose();
    // Apps without an id are skipped as in tracked(). The store's name is part of the label
    // because the same app may be followed on several stores; the empty braces mean no glyph.
    for (const TrackedApp& app : apps)
        if (app.id)
            block.apps.push_back(Choice{
                std::to_string(*app.id), app.displayName() + dot + std::string(displayName(app.store)), {}});
    block.meaning = Strings::Apps::meaningPlaceholder();
    block.country = Strings::Apps::country();
    block.language = Strings::Apps::playLanguage();
    block.word = Strings::Apps::wordTyped();
    block.button = Strings::Apps::track();
    block.busy = state.tracking.get();
    block.message = ViewOutcome::of(state.trackMessage.get());
    block.note = Strings::Apps::meaningNote();
    return block;
}

}  // namespace

// Fills one store's column and returns early in the states that have no rows, so the title is set
// first and is there in all of them.
Results::Column column(Store store, const AppsState& state, const std::string& country,
                       const std::set<std::string>& here) {
    Results::Column column;
    column.store = std::string(storedValue(store));
    column.title = std::string(displayName(store));
    // While a search runs the older answers stay held but are not shown.
    if (state.searching.get()) {
        column.answering = Strings::Onboarding::storesAnswering();
        return column;
    }
    const std::map<Store, StoreAnswer>& answers = state.answers.get();
    const auto answer = answers.find(store);
    // The other store may have answered already; this column then stays with its title alone.
    if (answer == answers.end())
        return column;
    if (answer->second.isNoAnswer()) {
        column.note = answer->second.isOffline() ? Strings::Onboarding::noConnection()
                                                 : Strings::Onboarding::noAnswer(store);
        column.noteGlyph = "wifiX";
        return column;
    }
    // The pointer is used without a null check, relying on the return above for answers that are
    // not Found. A further kind of answer would need its own return before this line.
    const StoreAnswer::Found& found = *answer->second.get<StoreAnswer::Found>();
    // At most maxRows rows are built, in the order the store gave them; a shorter answer is shown
    // whole.
    const size_t shown = std::min(found.apps.size(), maxRows);
    column.rows.reserve(shown);
    for (size_t i = 0; i < shown; ++i)
        column.rows.push_back(resultRow(found.apps[i], state, here));
    // No return here, so a search that found nothing can still say what the store corrected the
    // words to.
    if (found.apps.empty()) {
        column.note = Strings::Onboarding::nothingFound(store, country);
        column.noteGlyph = "magnifyingGlass";
    }
    if (found.correctedTo)
        column.corrected = Strings::Onboarding::corrected(store, *found.correctedTo);
    return column;
}

// Follows the order of allStores, and the value is the stored code, not the name shown.
std::vector<Choice> draftStores() {
    std::vector<Choice> stores;
    for (const Store store : allStores)
        stores.push_back(Choice{std::string(storedValue(store)), std::string(displayName(store)),
                                StoreSegments::logo(store)});
    return stores;
}

// Offers the iPad and Mac versions of an app not followed yet. Only the user's own app qualifies,
// outside Google Play, not a placeholder, and only if it passes holdsItsFigures().
std::vector<Store> twins(const TrackedApp& app, const std::vector<TrackedApp>& among) {
    if (!app.isMine || app.store == Store::googlePlay || app.isDraft() || !holdsItsFigures(app, among))
        return {};
    const auto followedOn = [&](Store store) {
        // A version is recognised by an equal store id on the other store. With id 123 followed on
        // the App Store and iPad, only the Mac is offered; an iPad app in the list likewise rules
        // out its own store.
        return std::any_of(among.begin(), among.end(), [&](const TrackedApp& other) {
            return other.store == store && other.storeID == app.storeID;
        });
    };
    std::vector<Store> stores;
    for (const Store store : {Store::iPad, Store::mac})
        if (!followedOn(store))
            stores.push_back(store);
    return stores;
}

// Gives nothing when no page is shown or another screen is, so the caller must handle an absent
// view.
std::optional<View> present(const AppModel& model, const AppsState& state) {
    const std::optional<Page>& page = ShownPage::get(model);
    if (!page || page->screen() != Page::Screen::apps)
        return std::nullopt;
    const std::vector<TrackedApp> apps = allAppsOf(model);
    const std::string country = state.country();

    View view;
    view.title = Strings::Apps::title();
    view.catalogueOpen = Strings::Catalogue::open();
    view.catalogueHelp = Strings::Catalogue::openHelp();
    // The state shares ownership of the catalogue model; an empty pointer means it is closed, and
    // the view then has no catalogue.
    if (const std::shared_ptr<CatalogueModel>& open = state.catalogue.get())
        view.catalogue = catalogue(*open, iconsVersionOf(model));
    view.add = add(state, country, apps);
    view.astro = astro(model, state.astroBusy.get());
    view.notOut = notOut(state);
    view.tracked = tracked(model, state, apps);
    view.track = track(state, apps);
    return view;
}

}  // namespace quorvel::AppsPresenter
