/*
 * Decides what the launch-plan page shows, builds it whole from the plan model and carries out the
 * step buttons. The view is nothing on another page, holds the plan when the loaded one belongs to
 * the app on screen, and otherwise holds the notices' problem instead. Steps, rows and header come
 * from LaunchPlanLines; the remaining texts are added here. As with the lines, one put per type
 * feeds both the tree and the stream.
 */
#include "QuorvelModels/LaunchPlan/LaunchPlanPresenter.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/ReadModels/LaunchPlan.h"
#include "QuorvelCore/Strings/Devices.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+PageReads.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/PageReads.h"

namespace quorvel::LaunchPlanPresenter {

std::optional<View> present(const AppModel& model) {
    if (ShownPage::get(model) != Page::launchPlan())
        return std::nullopt;
    const std::optional<LaunchPlanModel>& loaded = pageReadsOf(model).launchPlan.get();
    // Stays empty when there is no current product, or when the product has no app on the shown
    // store.
    std::optional<TrackedApp> shown;
    if (const std::optional<Product> product = currentProductOf(model))
        shown = product->app(ShownPage::store(model));
    // The loaded plan may be that of another app, so the ids decide. Both must be set before they
    // are compared, since two missing ids would be equal and pass for the same app.
    if (loaded && loaded->app.id && shown && shown->id && shown->id == loaded->app.id)
        return View{plan(*loaded), std::nullopt};
    return View{std::nullopt, ShownNotices::problem(model)};
}

Plan plan(const LaunchPlanModel& model) {
    Plan made;
    made.appName = model.app.displayName();
    made.iconStore = std::string(storedValue(model.app.store));
    made.iconStoreID = model.app.storeID;
    made.chip = Strings::SideNav::notOutChip();
    made.header = LaunchPlanLines::header(model);
    made.eyebrow = Strings::Plan::launchPlan();
    // Fetched here for the done count and the total; LaunchPlanLines::steps asks the same model
    // again for its lines.
    const std::vector<LaunchStep> steps = model.steps();
    made.doneCount = LaunchPlan::done(steps);
    made.done = Strings::Plan::done(made.doneCount, static_cast<int64_t>(steps.size()));
    made.steps = LaunchPlanLines::steps(model);
    // Kept as saved, not trimmed. A brief of spaces therefore reaches the editor unchanged while
    // its step says that the brief is missing.
    made.brief = model.brief ? model.brief->text : std::string();
    // Text and saved brief are the same here because nothing has been typed yet. The briefCount
    // request later passes the typed text against the saved one.
    made.briefCount = briefCount(made.brief, made.brief);
    made.linked = model.linked();
    made.keywordsTitle = Strings::Plan::keywordsBeforeLaunch();
    // Said of the figures only once a row has one.
    if (std::any_of(model.rows.begin(), model.rows.end(),
                    [](const LaunchKeyword& row) { return row.popularity || row.competition; }))
        made.keywordsNote = Strings::Plan::keywordsBeforeLaunchNote();
    // Filled by position in the field order of Columns; all five are strings, so a wrong order
    // would compile and mislabel the table.
    made.columns = {Strings::Plan::keyword(), Strings::Plan::country(), Strings::Plan::popularity(),
                    Strings::Plan::difficulty(), Strings::Plan::itsTopTen()};
    made.rows = LaunchPlanLines::keywords(model);
    // The rows are all sent and counted here. shownAtFirst travels beside them as a number and
    // does not shorten the list.
    made.showAll = Strings::Lists::showAll(static_cast<int64_t>(made.rows.size()));
    made.showLess = Strings::Lists::showLess();
    made.empty = Strings::Plan::noKeywordsYet();
    made.notMeasuredYet = Strings::Plan::notMeasuredYet();
    made.editor = {Strings::Plan::whatItDoes(), AppBrief::limit, Strings::Plan::cancel(),
                   Strings::Plan::save()};
    made.link = {Strings::Plan::launchToDo(), Strings::Devices::linkPlaceholder(), Strings::Devices::link()};
    return made;
}

// Turns the button's text into an action and changes the page where the action asks for it.
// Unknown text returns false and leaves the model untouched.
bool perform(std::string_view action, AppModel& model) {
    const std::optional<LaunchStepLine::Action> known = launchStepAction(action);
    if (!known)
        return false;
    switch (*known) {
        case LaunchStepLine::Action::findMore:
            ShownPage::set(model, Page::ideas());
            break;
        case LaunchStepLine::Action::writeListing:
            ShownPage::set(model, Page::proposer());
            break;
        // Known actions that need no change in the model still return true, so the request does
        // not fail.
        case LaunchStepLine::Action::edit:
        case LaunchStepLine::Action::linkIt:
            break;  // served by the page's own editors
    }
    return true;
}

namespace {

// Writes a named array in the vector's order; an empty vector still gives the key with an empty
// array.
template <typename Out, typename T>
void list(Out& out, std::string_view name, const std::vector<T>& items) {
    out.key(name);
    out.beginArray(items.size());
    for (const T& item : items)
        out.value(item);
    out.endArray();
}

template <typename Out>
void put(Out& out, const Plan& plan) {
    out.beginObject(27);
    out.field("appName", plan.appName)
        .field("iconStore", plan.iconStore)
        .field("iconStoreID", plan.iconStoreID)
        .field("chip", plan.chip)
        .field("header", plan.header)
        .field("eyebrow", plan.eyebrow)
        .field("done", plan.done)
        .field("doneCount", plan.doneCount);
    list(out, "steps", plan.steps);
    out.field("brief", plan.brief).field("briefCount", plan.briefCount).field("linked", plan.linked);
    out.field("keywordsTitle", plan.keywordsTitle).field("keywordsNote", plan.keywordsNote);
    out.key("columns");
    out.beginObject(5);
    out.field("keyword", plan.columns.keyword)
        .field("country", plan.columns.country)
        .field("popularity", plan.columns.popularity)
        .field("difficulty", plan.columns.difficulty)
        .field("itsTopTen", plan.columns.itsTopTen);
    out.endObject();
    list(out, "rows", plan.rows);
    out.field("shownAtFirst", plan.shownAtFirst)
        .field("showAll", plan.showAll)
        .field("showLess", plan.showLess)
        .field("empty", plan.empty)
        .field("notMeasuredYet", plan.notMeasuredYet);
    out.key("editor");
    out.beginObject(4);
    out.field("title", plan.editor.title)
        .field("limit", plan.editor.limit)
        .field("cancel", plan.editor.cancel)
        .field("save", plan.editor.save);
    out.endObject();
    out.key("link");
    out.beginObject(3);
    out.field("note", plan.link.note)
        .field("placeholder", plan.link.placeholder)
        .field("button", plan.link.button);
    out.endObject();
    out.key("glyphs");
    out.beginObject(1);
    out.field("magnifyingGlass", rawValue(plan.magnifyingGlass));
    out.endObject();
    out.endObject();
}

template <typename Out>
void put(Out& out, const View& view) {
    out.beginObject(2);
    // Without a plan the key is left out entirely, not written as null.
    if (view.plan) {
        out.key("plan");
        put(out, *view.plan);
    }
    out.optional("problem", view.problem);
    out.endObject();
}

}  // namespace

void to_json(JSON& json, const Plan& plan) {
    JSONTree tree(json);
    put(tree, plan);
}

void to_json(JSON& json, const View& view) {
    JSONTree tree(json);
    put(tree, view);
}

// Takes the same put as to_json but skips the tree, which matters for long keyword lists.
void write(JSONStream& out, const View& view) {
    put(out, view);
}

}  // namespace quorvel::LaunchPlanPresenter
