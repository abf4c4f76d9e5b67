/*
 * Turns the onboarding model's state into a plain block of values for the app search step, and
 * that block into JSON. appStep reads the model and asks column for each store, and column asks
 * row for each found app; the model is passed as const throughout, so a block is a snapshot that
 * has to be built again after a change. A column's state string goes together with which optional
 * fields are filled, and the to_json overloads leave out the absent ones.
 */
#include "QuorvelModels/Onboarding/OnboardingPresenter+AppStep.h"

#include <map>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Ideas.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/Glyphs/GlyphTable.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"

namespace quorvel::OnboardingPresenter {

namespace {

using Searching = OnboardingModel::Searching;

// The second text falls through three choices, and an empty subtitle counts as none. With subtitle
// "", no rating and store id "123", second becomes "123".
AppStep::Row row(const FoundApp& app, const OnboardingModel& model) {
    AppStep::Row row;
    row.id = app.id();
    row.store = std::string(storedValue(app.store));
    row.storeID = app.storeID;
    row.name = app.name;
    if (app.subtitle && !app.subtitle->empty())
        row.second = *app.subtitle;
    else if (std::optional<std::string> rating = Strings::rating(app.face))
        row.second = std::move(*rating);
    else
        row.second = app.storeID;
    row.mine = model.isMine(app);
    return row;
}

}  // namespace

// The cases are tested in a fixed order: running search, failed answer, then rows. Each early
// return leaves the optional fields of the other cases absent, so a column never carries both a
// problem and a "nothing found" line.
AppStep::Column column(Store store, const OnboardingModel& model) {
    AppStep::Column column;
    column.store = std::string(storedValue(store));
    column.title = std::string(displayName(store));
    column.detail = Strings::Onboarding::inStoreOrder();

    // While a search runs every column hides its rows, the previous search's and the user's app too.
    if (model.searching.get() == Searching::searching) {
        column.state = "searching";
        column.answering = Strings::Onboarding::storesAnswering();
        return column;
    }

    const std::map<Store, StoreAnswer>& answers = model.answers.get();
    // A missing entry has its own meaning, that this store has given no answer yet, and must stay
    // apart from an answer without apps.
    const auto answer = answers.find(store);
    if (answer != answers.end() && answer->second.isNoAnswer()) {
        // Being offline is a kind of no answer, told apart only to pick texts; the offline title
        // names no store.
        const bool offline = answer->second.isOffline();
        column.state = "noAnswer";
        column.problemTitle =
            offline ? Strings::Onboarding::noConnection() : Strings::Onboarding::noAnswer(store);
        column.problemDetail = offline ? Strings::Onboarding::tryOnline() : Strings::Onboarding::tryAgain();
        return column;
    }

    // Rows are gathered before the missing answer is handled, because the model may give apps for
    // a store without one. A single such app makes the state "rows", none makes it "ghosts".
    for (const FoundApp& app : model.results(store))
        column.rows.push_back(row(app, model));
    if (answer == answers.end()) {
        column.state = column.rows.empty() ? "ghosts" : "rows";
        return column;
    }
    // An answer without apps also has the state "rows": the list is empty and nothing holds the
    // line to show instead.
    column.state = "rows";
    if (column.rows.empty())
        column.nothing = Strings::Onboarding::nothingFound(store, model.searchCountry.get());
    // The pointer is null when the answer holds another alternative, so it is tested before
    // correctedTo is read. This does not depend on the rows: a corrected search that found nothing
    // sets both nothing and corrected.
    if (const StoreAnswer::Found* found = answer->second.get<StoreAnswer::Found>();
        found && found->correctedTo)
        column.corrected = Strings::Onboarding::corrected(store, *found->correctedTo);
    return column;
}

AppStep appStep(const OnboardingModel& model) {
    AppStep block;
    block.heading =
        Heading{Strings::Onboarding::stepOf(number(OnboardingStep::app),
                                            static_cast<int64_t>(allOnboardingSteps.size())),
                Strings::Onboarding::title(OnboardingStep::app), Strings::Onboarding::appLead(), 720};
    block.query = model.query.get();
    block.placeholder = Strings::Onboarding::appPlaceholder();
    // Has to be set before countryLabel, which is built from it.
    block.country = model.searchCountry.get();
    block.countryLabel = Strings::flag(block.country) + "  " + Strings::countryName(block.country);
    block.countryHelp = Strings::Ideas::country();
    block.chooser = chooser(OnboardingCountries::all());
    block.search = Strings::Ideas::search();
    const Searching searching = model.searching.get();
    // Adding an app also makes the step busy. In that case no search runs, so the columns keep
    // their rows.
    block.busy = searching == Searching::searching || model.adding.get();
    // Both stores get a column here whatever the model's own list of stores holds.
    block.columns = {column(Store::appStore, model), column(Store::googlePlay, model)};
    // Absent before the first search and during a running one, since only a finished search can
    // have missed the app.
    if (searching == Searching::answered)
        block.notListed = Strings::Onboarding::notListed();
    block.myApp = Strings::Onboarding::myApp();
    block.myAppHelp = Strings::Onboarding::myAppHelp();
    return block;
}

void to_json(JSON& json, const AppStep::Row& row) {
    json = JSON::object();
    json["id"] = row.id;
    json["store"] = row.store;
    json["storeID"] = row.storeID;
    json["name"] = row.name;
    json["second"] = row.second;
    json["mine"] = row.mine;
}

// rows is written in every state, while the optional texts are keys a reader has to test for.
void to_json(JSON& json, const AppStep::Column& column) {
    json = JSON::object();
    json["store"] = column.store;
    json["title"] = column.title;
    json["detail"] = column.detail;
    json["state"] = column.state;
    putOptional(json, "answering", column.answering);
    putOptional(json, "problemTitle", column.problemTitle);
    putOptional(json, "problemDetail", column.problemDetail);
    json["rows"] = column.rows;
    putOptional(json, "nothing", column.nothing);
    putOptional(json, "corrected", column.corrected);
}

// The keys name the glyph's role, not its drawing: "corrected" holds arrowUUpRight by default.
void to_json(JSON& json, const AppStep::Glyphs& glyphs) {
    glyphsToJSON(json, {{"magnifyingGlass", glyphs.magnifyingGlass},
                        {"caretUpDown", glyphs.caretUpDown},
                        {"wifiX", glyphs.wifiX},
                        {"corrected", glyphs.corrected},
                        {"check", glyphs.check}});
}

// The nested values are written by the to_json overloads for their own types, so a new field in a
// row or column is added there and not here.
void to_json(JSON& json, const AppStep& block) {
    json = JSON::object();
    json["heading"] = block.heading;
    json["query"] = block.query;
    json["placeholder"] = block.placeholder;
    json["country"] = block.country;
    json["countryLabel"] = block.countryLabel;
    json["countryHelp"] = block.countryHelp;
    json["chooser"] = block.chooser;
    json["search"] = block.search;
    json["busy"] = block.busy;
    json["columns"] = block.columns;
    putOptional(json, "notListed", block.notListed);
    json["myApp"] = block.myApp;
    json["myAppHelp"] = block.myAppHelp;
    json["glyphs"] = block.glyphs;
}

}  // namespace quorvel::OnboardingPresenter
