/*
 * Builds the whole sidebar from the model, writes it as JSON, and carries out a click on one of
 * its items. present() first gathers the counts and the selected item, then makes the rows from
 * them, with SidebarLayout deciding which rows each group has. open() goes the other way, from an
 * item to a page. The two directions must agree: the page that open() sets for an item should be
 * one for which SidebarLayout::item() returns that item, or the clicked row will not light up.
 */
#include "QuorvelModels/Chrome/SidebarPresenter.h"

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Onboarding/AppPlanner.h"
#include "QuorvelCore/Strings/Appearance.h"
#include "QuorvelCore/Strings/BugReport.h"
#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelCore/Strings/Sidebar.h"
#include "QuorvelCore/Vocabulary/AppearanceChoice.h"
#include "QuorvelModels/AppModel/AppModel+Chrome.h"
#include "QuorvelModels/AppModel/AppModel+Notices.h"
#include "QuorvelModels/AppModel/AppModel+Page.h"
#include "QuorvelModels/AppModel/AppModel+Plan.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/AppModel/AppModel+ScreenModels.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/AppModel/AppModel+Steps.h"
#include "QuorvelModels/Chrome/SidebarLayout.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"

namespace quorvel {

namespace {

using Item = SidebarLayout::Item;

// Returns a reference into the product, so the product must outlive its use. The result is empty
// when the product has no app in that store; no other store is tried in its place.
const std::optional<TrackedApp>& appIn(const Product& product, Store store) {
    switch (store) {
        case Store::appStore:
            return product.ios;
        case Store::iPad:
            return product.ipad;
        case Store::mac:
            return product.mac;
        case Store::googlePlay:
            return product.android;
    }
    return product.ios;
}

// What the rows need from the model, read once in present() and passed to each row.
struct Counts {
    int64_t keywords = 0;
    int64_t toDo = 0;
    // Whether the to-do report has been computed: until then its count is no count of anything.
    bool toDoReported = false;
    // Unset when the shown page selects nothing; comparing it with an item is then false for every
    // row.
    std::optional<Item> selected;
};

// Makes one row. The title serves as the help text unless the item has a count to explain. Just
// Keywords carries a count and just the to-do item a badge.
SidebarPresenter::Row row(Item item, const Counts& counts) {
    SidebarPresenter::Row row;
    row.item = std::string(SidebarLayout::rawValue(item));
    row.title = SidebarLayout::title(item);
    row.glyph = SidebarLayout::glyph(item);
    // Planning an app is an action and not a place to be, so its row never shows as chosen.
    row.chosen = counts.selected == item && item != Item::planApp;
    row.help = row.title;
    if (item == Item::keywords) {
        row.count = counts.keywords;
        row.help = Strings::Nav::keywordsHelp(counts.keywords);
    } else if (item == Item::toDo) {
        // The badge is filled in even before the report exists, but the help keeps the plain title
        // until then, so it does not state a number that was not computed.
        row.badge = counts.toDo;
        if (counts.toDoReported)
            row.help = Strings::Nav::toDoHelp(counts.toDo);
    }
    return row;
}

Ph appearanceGlyph(AppearanceChoice choice) {
    switch (choice) {
        case AppearanceChoice::system:
            return Ph::circleHalf;
        case AppearanceChoice::light:
            return Ph::sun;
        case AppearanceChoice::dark:
            return Ph::moon;
    }
    return Ph::circleHalf;
}

}  // namespace

// Reads the model without changing it. The selection, counts and release state are settled first,
// since every row made afterwards depends on them.
SidebarPresenter::View SidebarPresenter::present(const AppModel& model,
                                                 const std::vector<std::string>& recent) {
    Counts counts;
    counts.selected = SidebarLayout::item(ShownPage::get(model), ShownPage::keywordReturn(model));
    // With no page, the window shows the overview's place: that there is no app.
    if (!ShownPage::get(model) && ShownNotices::showsNoApp(model))
        counts.selected = Item::overview;
    // The counts belong to the shown product's app in the store now shown, not to the product as a
    // whole. If the product has no app in that store, the keyword count is 0.
    const std::optional<Product> shown = shownProductOf(model);
    std::optional<TrackedApp> app;
    if (shown)
        app = appIn(*shown, ShownPage::store(model));
    counts.keywords = app ? ProductFigures::phraseCount(model, *app) : 0;
    // Without an app, or with one that has no id, the count is asked for with no id.
    counts.toDo = nextStepsOf(model).pageCount(app ? app->id : std::nullopt);
    counts.toDoReported = stepsReportedOf(model);
    const bool notOut = shownNotOutOf(model);

    View view;
    view.switcher.addApp = Strings::Sidebar::addApp();
    view.switcher.help = Strings::Nav::switchApp();
    // The name, icon and stage are set together or not at all. With no shown product, or one
    // without apps, just addApp and the help text are there for the switcher to show.
    if (shown) {
        const std::vector<TrackedApp> apps = shown->apps();
        if (!apps.empty()) {
            view.switcher.name = shown->name;
            view.switcher.iconStore = std::string(storedValue(apps.front().store));
            view.switcher.iconStoreID = apps.front().storeID;
            view.switcher.stage = SidebarLayout::stage(*shown, isNotOutOf(model, *shown));
        }
    }
    view.popover = popover(model, recent);

    // The same release state picks both groups and the note below, so they cannot disagree: an app
    // that is not out gets three top rows, two improve rows and the note.
    const SidebarLayout layout{notOut};
    for (Item item : layout.top())
        view.rows.push_back(row(item, counts));
    view.improve = Strings::Nav::improve();
    for (Item item : layout.improve())
        view.improveRows.push_back(row(item, counts));
    if (notOut)
        view.note = Strings::SideNav::notOutNote();
    view.newApp = Strings::SideNav::newApp();
    view.newAppRows = {row(Item::niche, counts), row(Item::planApp, counts)};
    view.bottomRows = {row(Item::apps, counts), row(Item::settings, counts)};
    // Filled by position, in the order item, title, glyph, chosen, count, badge, help; a field
    // moved or inserted in Row would shift these values. "reportBug" is no SidebarLayout item, so
    // SidebarLayout::item() finds none for it.
    view.reportBug = {"reportBug",  Strings::BugReport::button(),    Ph::bug, false, std::nullopt,
                      std::nullopt, Strings::BugReport::buttonHelp()};
    view.appearanceLabel = Strings::Sidebar::appearance();
    // One button for each choice, in the order of allAppearanceChoices, with the stored text as
    // its value.
    for (AppearanceChoice choice : allAppearanceChoices)
        view.appearance.push_back({std::string(storedValue(choice)), label(choice), appearanceGlyph(choice)});
    return view;
}

// With no name set, the page still gets addApp, the help text and the caret.
void to_json(JSON& json, const SidebarPresenter::Switcher& switcher) {
    json = JSON::object();
    putOptional(json, "name", switcher.name);
    json["addApp"] = switcher.addApp;
    putOptional(json, "iconStore", switcher.iconStore);
    putOptional(json, "iconStoreID", switcher.iconStoreID);
    putOptional(json, "stage", switcher.stage);
    json["help"] = switcher.help;
    json["caret"] = rawValue(switcher.caret);
}

// A row has a count, a badge or neither; the unset ones are left out, so a written 0 is a real
// figure.
void to_json(JSON& json, const SidebarPresenter::Row& row) {
    json = JSON::object();
    json["item"] = row.item;
    json["title"] = row.title;
    json["glyph"] = rawValue(row.glyph);
    json["chosen"] = row.chosen;
    putOptional(json, "count", row.count);
    putOptional(json, "badge", row.badge);
    json["help"] = row.help;
}

void to_json(JSON& json, const SidebarPresenter::Appearance& appearance) {
    json = JSON::object();
    json["value"] = appearance.value;
    json["label"] = appearance.label;
    json["glyph"] = rawValue(appearance.glyph);
}

// The nested records and row lists use the overloads for their own types, so the report button has
// the same shape as any other row.
void to_json(JSON& json, const SidebarPresenter::View& view) {
    json = JSON::object();
    json["switcher"] = view.switcher;
    json["popover"] = view.popover;
    json["rows"] = view.rows;
    json["improve"] = view.improve;
    json["improveRows"] = view.improveRows;
    putOptional(json, "note", view.note);
    json["newApp"] = view.newApp;
    json["newAppRows"] = view.newAppRows;
    json["bottomRows"] = view.bottomRows;
    json["reportBug"] = view.reportBug;
    json["appearanceLabel"] = view.appearanceLabel;
    json["appearance"] = view.appearance;
}

// Carries out a click on an item. Each case returns, and there is no default, so a new item needs
// its own case or its click does nothing.
void SidebarPresenter::open(AppModel& model, SidebarLayout::Item item) {
    using Item = SidebarLayout::Item;
    switch (item) {
        case Item::launchPlan:
        case Item::overview:
            // Launch plan and overview share this path: selecting the shown product again leads to
            // its main page, and which page that is gets decided by selectProduct.
            if (std::optional<Product> shown = shownProductOf(model))
                ShownPage::selectProduct(model, shown->id);
            else
                ShownPage::set(model, std::nullopt);  // no app at all: the overview's place says so
            return;
        case Item::keywords:
            ShownPage::set(model, Page::keywordTable());
            return;
        case Item::competitors:
            ShownPage::set(model, Page::competitors());
            return;
        case Item::reviews:
            ShownPage::set(model, Page::reviews());
            return;
        case Item::traffic:
            ShownPage::set(model, Page::storeHistory());
            return;
        case Item::toDo:
            ShownPage::set(model, Page::nextSteps());
            return;
        case Item::listing:
            ShownPage::set(model, Page::proposer());
            return;
        case Item::findKeywords:
            ShownPage::set(model, Page::ideas());
            return;
        case Item::niche:
            ShownPage::set(model, Page::niche());
            return;
        case Item::planApp:
            // Starts the planner with an empty prefill instead of setting a page here.
            planAppOf(model, PlanPrefill{});
            return;
        case Item::apps:
            ShownPage::set(model, Page::apps());
            return;
        case Item::settings:
            ShownPage::set(model, Page::settings());
            return;
    }
}

}  // namespace quorvel
