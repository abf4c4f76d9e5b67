#include "QuorvelModels/LaunchPlan/LaunchPlanPresenter.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/ReadModels/LaunchPlan.h"
#include "QuorvelCore/Strings/Devices.h"
#include "QuorvelCore/Strings/Lists.h"
#include "QuorvelCore/Strings/Plan.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel::LaunchPlanPresenter {

std::optional<View> present(const AppModel& model) {
    if (model.page.get() != Page::launchPlan())
        return std::nullopt;
    const std::optional<LaunchPlanModel>& loaded = model.launchPlan.get();
    std::optional<TrackedApp> shown;
    if (const std::optional<Product> product = model.currentProduct())
        shown = product->app(model.store.get());
    if (loaded && loaded->app.id && shown && shown->id && shown->id == loaded->app.id)
        return View{plan(*loaded), std::nullopt};
    return View{std::nullopt, model.problem()};
}

Plan plan(const LaunchPlanModel& model) {
    Plan made;
    made.appName = model.app.displayName();
    made.iconStore = std::string(storedValue(model.app.store));
    made.iconStoreID = model.app.storeID;
    made.chip = Strings::SideNav::notOutChip();
    made.header = LaunchPlanLines::header(model);
    made.eyebrow = Strings::Plan::launchPlan();
    const std::vector<LaunchStep> steps = model.steps();
    made.doneCount = LaunchPlan::done(steps);
    made.done = Strings::Plan::done(made.doneCount, static_cast<int64_t>(steps.size()));
    made.steps = LaunchPlanLines::steps(model);
    made.brief = model.brief ? model.brief->text : std::string();
    made.briefCount = briefCount(made.brief, made.brief);
    made.linked = model.linked();
    made.keywordsTitle = Strings::Plan::keywordsBeforeLaunch();
    made.keywordsNote = Strings::Plan::keywordsBeforeLaunchNote();
    made.columns = {Strings::Plan::keyword(), Strings::Plan::country(), Strings::Plan::popularity(),
                    Strings::Plan::difficulty(), Strings::Plan::itsTopTen()};
    made.rows = LaunchPlanLines::keywords(model);
    made.showAll = Strings::Lists::showAll(static_cast<int64_t>(made.rows.size()));
    made.showLess = Strings::Lists::showLess();
    made.empty = Strings::Plan::noKeywordsYet();
    made.notMeasuredYet = Strings::Plan::notMeasuredYet();
    made.editor = {Strings::Plan::whatItDoes(), AppBrief::limit, Strings::Plan::cancel(), Strings::Plan::save()};
    made.link = {Strings::Plan::launchToDo(), Strings::Devices::linkPlaceholder(), Strings::Devices::link()};
    return made;
}

bool perform(std::string_view action, AppModel& model) {
    const std::optional<LaunchStepLine::Action> known = launchStepAction(action);
    if (!known)
        return false;
    switch (*known) {
        case LaunchStepLine::Action::findMore:
            model.page = Page::ideas();
            break;
        case LaunchStepLine::Action::writeListing:
            model.page = Page::proposer();
            break;
        case LaunchStepLine::Action::edit:
        case LaunchStepLine::Action::linkIt:
            break;  // served by the page's own editors
    }
    return true;
}

void to_json(JSON& json, const Plan& plan) {
    json = JSON::object();
    json["appName"] = plan.appName;
    json["iconStore"] = plan.iconStore;
    json["iconStoreID"] = plan.iconStoreID;
    json["chip"] = plan.chip;
    json["header"] = plan.header;
    json["eyebrow"] = plan.eyebrow;
    json["done"] = plan.done;
    json["doneCount"] = plan.doneCount;
    json["steps"] = plan.steps;
    json["brief"] = plan.brief;
    json["briefCount"] = plan.briefCount;
    json["linked"] = plan.linked;
    json["keywordsTitle"] = plan.keywordsTitle;
    json["keywordsNote"] = plan.keywordsNote;
    json["columns"] = JSON{{"keyword", plan.columns.keyword},
                           {"country", plan.columns.country},
                           {"popularity", plan.columns.popularity},
                           {"difficulty", plan.columns.difficulty},
                           {"itsTopTen", plan.columns.itsTopTen}};
    json["rows"] = plan.rows;
    json["shownAtFirst"] = plan.shownAtFirst;
    json["showAll"] = plan.showAll;
    json["showLess"] = plan.showLess;
    json["empty"] = plan.empty;
    json["notMeasuredYet"] = plan.notMeasuredYet;
    json["editor"] = JSON{{"title", plan.editor.title},
                          {"limit", plan.editor.limit},
                          {"cancel", plan.editor.cancel},
                          {"save", plan.editor.save}};
    json["link"] = JSON{{"note", plan.link.note}, {"placeholder", plan.link.placeholder}, {"button", plan.link.button}};
    json["glyphs"] = JSON{{"magnifyingGlass", rawValue(plan.magnifyingGlass)}};
}

void to_json(JSON& json, const View& view) {
    json = JSON::object();
    putOptional(json, "plan", view.plan);
    putOptional(json, "problem", view.problem);
}

}  // namespace quorvel::LaunchPlanPresenter
