// The app switcher's popover and its search.
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelModels/AppModel/AppModel+Chrome.h"
#include "QuorvelModels/AppModel/AppModel+Products.h"
#include "QuorvelModels/AppModel/AppModel+ShownProduct.h"
#include "QuorvelModels/Chrome/SidebarPresenter.h"

namespace quorvel {

// Builds one entry for each of the user's own products, in the order of the product list. An app
// that is not out gets its keyword total as detail and no topTen; a released one gets its stage
// and a topTen figure. Both figures add up all of the product's store apps.
std::vector<SwitcherList::Entry> SidebarPresenter::mine(const AppModel& model) {
    std::vector<SwitcherList::Entry> entries;
    const std::optional<Product> shown = shownProductOf(model);
    const std::map<int64_t, int64_t>& tens = ProductFigures::topTens(model);
    for (const Product& product : ProductFigures::products(model)) {
        if (!product.isMine)
            continue;
        SwitcherList::Entry entry;
        entry.id = product.id;
        entry.name = product.name;
        entry.notOut = isNotOutOf(model, product);
        const std::vector<TrackedApp> apps = product.apps();
        if (entry.notOut) {
            int64_t keywords = 0;
            for (const TrackedApp& app : apps)
                keywords += ProductFigures::phraseCount(model, app);
            entry.detail = Strings::SideNav::draftKeywords(keywords);
        } else {
            entry.detail = SidebarLayout::stage(product, false);
            // Apps without an id, or without an entry in the map, add nothing: ids 4 and 7 with a
            // map holding just 4 → 3 give 3. The sum is stored even when it is 0, so an unset
            // topTen means "not counted" and not "none".
            int64_t sum = 0;
            for (const TrackedApp& app : apps)
                if (app.id)
                    if (auto found = tens.find(*app.id); found != tens.end())
                        sum += found->second;
            entry.topTen = sum;
        }
        // With no product shown, no entry is current.
        entry.current = shown && shown->id == product.id;
        // Store and store id come from the same app, the product's first, so that together they
        // name one icon. A product without apps leaves both unset.
        if (!apps.empty()) {
            entry.iconStore = apps.front().store;
            entry.iconStoreID = apps.front().storeID;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Turns an entry into what the page receives: the store becomes its stored text and the top-ten
// figure gains a help text.
SidebarPresenter::Choice SidebarPresenter::choice(const SwitcherList::Entry& entry) {
    Choice choice;
    choice.id = entry.id;
    choice.name = entry.name;
    choice.detail = entry.detail;
    choice.notOut = entry.notOut;
    choice.topTen = entry.topTen;
    // Tests whether there is a figure, not whether it is above zero, so a count of 0 gets a help
    // text too.
    if (entry.topTen)
        choice.topTenHelp = Strings::SideNav::inTopTenHelp(*entry.topTen);
    choice.current = entry.current;
    if (entry.iconStore)
        choice.iconStore = std::string(storedValue(*entry.iconStore));
    choice.iconStoreID = entry.iconStoreID;
    return choice;
}

// Gives the same entry for a product wherever it appears, in the recent list or among search
// results. One of the user's own is taken from mine(), so its detail and figures match the
// popover's list; this rebuilds that whole list on each call. A competitor, or an own product that
// mine() does not hold, gets the description below.
SwitcherList::Entry SidebarPresenter::describe(const Product& product, const AppModel& model) {
    if (product.isMine) {
        for (SwitcherList::Entry& entry : mine(model))
            if (entry.id == product.id)
                return entry;
    }
    SwitcherList::Entry entry;
    entry.id = product.id;
    entry.name = product.name;
    // The detail tells whose competitor this is, worked out from the owners and the full product
    // list; notOut and topTen are not filled in on this path.
    entry.detail =
        SwitcherList::whose(product, ProductFigures::owners(model), ProductFigures::products(model));
    const std::optional<Product> shown = shownProductOf(model);
    entry.current = shown && shown->id == product.id;
    const std::vector<TrackedApp> apps = product.apps();
    if (!apps.empty()) {
        entry.iconStore = apps.front().store;
        entry.iconStoreID = apps.front().storeID;
    }
    return entry;
}

SidebarPresenter::Popover SidebarPresenter::popover(const AppModel& model,
                                                    const std::vector<std::string>& recent) {
    // Competitors are collected first because both the recent choice and the count for "see all"
    // are taken from them.
    std::vector<Product> others;
    for (const Product& product : ProductFigures::products(model))
        if (!product.isMine)
            others.push_back(product);

    Popover popover;
    // The shown product is handed over along with the stored recent list, and SwitcherList decides
    // which competitors appear and in what order.
    for (const Product& product : SwitcherList::recent(recent, others, shownProductOf(model)))
        popover.recent.push_back(choice(describe(product, model)));
    for (const SwitcherList::Entry& entry : mine(model))
        popover.mine.push_back(choice(entry));
    // Offered just when some competitors are left out of the recent list. With 5 competitors and 3
    // recent ones, the texts carry 5, the total, not the 2 remaining. With no competitors, 0 < 0
    // fails and both texts stay unset.
    if (popover.recent.size() < others.size()) {
        const auto count = static_cast<int64_t>(others.size());
        popover.seeAll = Strings::SideNav::seeAll(count);
        popover.seeAllHelp = Strings::SideNav::seeAllCompetitors(count);
    }
    popover.yourApps = Strings::Nav::yourApps();
    popover.recentTitle = Strings::SideNav::recentCompetitors();
    popover.searchPrompt = Strings::SideNav::searchApps();
    popover.clearSearch = Strings::SideNav::clearSearch();
    popover.addApp = {Strings::SideNav::addOrRemoveApps(), Ph::plus};
    popover.planApp = {Strings::SideNav::planAnApp(), Ph::plusSquare};
    popover.help = Strings::SideNav::switcherHelp();
    popover.notOutChip = Strings::SideNav::notOutChip();
    popover.inTopTen = Strings::SideNav::inTopTen();
    return popover;
}

// Searches the user's own apps and competitors alike. The query goes back exactly as received,
// spaces included, while matching and the "no match" text use the trimmed form: " cal " is
// returned as " cal " but searched as "cal".
SidebarPresenter::Found SidebarPresenter::search(const AppModel& model, std::string_view query) {
    Found found;
    found.query = std::string(query);
    const std::string trimmed = trimmingWhitespace(query);
    const SwitcherList::Found<Product> matches =
        SwitcherList::search(trimmed, ProductFigures::products(model));
    for (const Product& product : matches.found)
        found.choices.push_back(choice(describe(product, model)));
    // Set when the search reports matches beyond those it returned, so the page can say the list
    // is cut short.
    if (matches.more >= 1)
        found.more = Strings::SideNav::moreMatches(static_cast<int64_t>(matches.more));
    // A blank query never reports "no match", even if the search returns nothing for it.
    if (!trimmed.empty() && matches.found.empty())
        found.none = Strings::SideNav::noAppMatches(trimmed);
    return found;
}

// The optional fields appear just when set, so the page can tell a missing topTen from a topTen of
// 0.
void to_json(JSON& json, const SidebarPresenter::Choice& choice) {
    json = JSON::object();
    json["id"] = choice.id;
    json["name"] = choice.name;
    json["detail"] = choice.detail;
    json["notOut"] = choice.notOut;
    putOptional(json, "topTen", choice.topTen);
    putOptional(json, "topTenHelp", choice.topTenHelp);
    json["current"] = choice.current;
    putOptional(json, "iconStore", choice.iconStore);
    putOptional(json, "iconStoreID", choice.iconStoreID);
}

void to_json(JSON& json, const SidebarPresenter::Action& action) {
    json = JSON::object();
    json["title"] = action.title;
    json["glyph"] = rawValue(action.glyph);
}

// The lists and the two actions are written by the Choice and Action overloads above; a field
// added there reaches the popover without a change here.
void to_json(JSON& json, const SidebarPresenter::Popover& popover) {
    json = JSON::object();
    json["yourApps"] = popover.yourApps;
    json["mine"] = popover.mine;
    json["recentTitle"] = popover.recentTitle;
    json["recent"] = popover.recent;
    putOptional(json, "seeAll", popover.seeAll);
    putOptional(json, "seeAllHelp", popover.seeAllHelp);
    json["searchPrompt"] = popover.searchPrompt;
    json["clearSearch"] = popover.clearSearch;
    json["searchGlyph"] = rawValue(popover.searchGlyph);
    json["clearGlyph"] = rawValue(popover.clearGlyph);
    json["seeAllGlyph"] = rawValue(popover.seeAllGlyph);
    json["addApp"] = popover.addApp;
    json["planApp"] = popover.planApp;
    json["help"] = popover.help;
    json["notOutChip"] = popover.notOutChip;
    json["inTopTen"] = popover.inTopTen;
}

void to_json(JSON& json, const SidebarPresenter::Found& found) {
    json = JSON::object();
    json["query"] = found.query;
    json["choices"] = found.choices;
    putOptional(json, "more", found.more);
    putOptional(json, "none", found.none);
}

}  // namespace quorvel
