/*
 * Maps between sidebar items, their stored text, the pages that select them and their titles and
 * glyphs. One private table supplies both text and glyph, and the reverse lookup searches that
 * same table, so the two directions cannot drift apart. The groups depend on notOut, while the
 * remaining functions are static and work from their arguments. A new item needs a case in facts()
 * and title() and an entry in allItems, or its text will not be found.
 */
#include "QuorvelModels/Chrome/SidebarLayout.h"

#include <algorithm>

#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/Reviews.h"
#include "QuorvelCore/Strings/SideNav.h"

namespace quorvel {

namespace {

using Item = SidebarLayout::Item;

// The text is a view of a string literal, so it stays valid after the record is gone.
struct Facts {
    std::string_view raw;
    Ph glyph;
};

Facts facts(Item item) {
    switch (item) {
        case Item::launchPlan:
            return {"launchPlan", Ph::mapTrifold};
        case Item::overview:
            return {"overview", Ph::gauge};
        case Item::keywords:
            return {"keywords", Ph::listMagnifyingGlass};
        case Item::competitors:
            return {"competitors", Ph::ranking};
        case Item::reviews:
            return {"reviews", Ph::chatCircleText};
        case Item::traffic:
            return {"traffic", Ph::chartLineUp};
        case Item::toDo:
            return {"toDo", Ph::listChecks};
        case Item::listing:
            return {"listing", Ph::pencilSimpleLine};
        case Item::findKeywords:
            return {"findKeywords", Ph::magnifyingGlassPlus};
        case Item::niche:
            return {"niche", Ph::compass};
        case Item::planApp:
            return {"planApp", Ph::plusSquare};
        case Item::apps:
            return {"apps", Ph::stack};
        case Item::settings:
            return {"settings", Ph::gearSix};
    }
    // Reached just by a value outside the enumeration; the empty text matches no real item.
    return {"", Ph::question};
}

}  // namespace

std::string_view SidebarLayout::rawValue(Item item) {
    return facts(item).raw;
}

std::optional<SidebarLayout::Item> SidebarLayout::item(std::string_view raw) {
    for (Item item : allItems)
        if (facts(item).raw == raw)
            return item;
    return std::nullopt;
}

// Before release the launch plan takes the overview's place, and reviews and traffic are left out.
std::vector<SidebarLayout::Item> SidebarLayout::top() const {
    if (notOut)
        return {Item::launchPlan, Item::keywords, Item::competitors};
    return {Item::overview, Item::keywords, Item::competitors, Item::reviews, Item::traffic};
}

// The to-do list is offered just after release; the other two items keep their order.
std::vector<SidebarLayout::Item> SidebarLayout::improve() const {
    if (notOut)
        return {Item::listing, Item::findKeywords};
    return {Item::toDo, Item::listing, Item::findKeywords};
}

// The tests run from special pages to plain screens, and their order matters: the final switch
// dereferences screen(), so pages without a screen have to be answered before it. Item::planApp is
// never returned, as no page selects it.
std::optional<SidebarLayout::Item> SidebarLayout::item(const std::optional<Page>& page,
                                                       const std::optional<Page>& keywordReturn) {
    if (!page)
        return std::nullopt;
    if (std::holds_alternative<Page::Today>(page->value) ||
        std::holds_alternative<Page::Experiment>(page->value))
        return Item::overview;
    // A page under the day page belongs to the item it was reached from. If keywordReturn is the
    // keyword table, Keywords stays selected; any other return page, or none, selects the
    // overview.
    if (page->isUnderDayPage())
        return keywordReturn == Page::keywordTable() ? Item::keywords : Item::overview;
    if (std::holds_alternative<Page::KeywordTable>(page->value))
        return Item::keywords;
    switch (*page->screen()) {
        case Page::Screen::ideas:
            return Item::findKeywords;
        case Page::Screen::nextSteps:
            return Item::toDo;
        case Page::Screen::proposer:
            return Item::listing;
        case Page::Screen::storeHistory:
            return Item::traffic;
        case Page::Screen::competitors:
            return Item::competitors;
        case Page::Screen::apps:
            return Item::apps;
        case Page::Screen::settings:
            return Item::settings;
        case Page::Screen::reviews:
            return Item::reviews;
        case Page::Screen::launchPlan:
            return Item::launchPlan;
        case Page::Screen::niche:
            return Item::niche;
    }
    return std::nullopt;
}

std::string SidebarLayout::title(Item item) {
    switch (item) {
        case Item::launchPlan:
            return Strings::SideNav::launchPlan();
        case Item::overview:
            return Strings::Nav::overview();
        case Item::keywords:
            return Strings::Nav::keywords();
        case Item::competitors:
            return Strings::Nav::competitors();
        case Item::reviews:
            return Strings::Reviews::title();
        case Item::traffic:
            return Strings::Nav::traffic();
        case Item::toDo:
            return Strings::Nav::toDo();
        case Item::listing:
            return Strings::SideNav::writeYourListing();
        case Item::findKeywords:
            return Strings::Nav::findKeywords();
        case Item::niche:
            return Strings::SideNav::findANiche();
        case Item::planApp:
            return Strings::SideNav::planAnApp();
        case Item::apps:
            return Strings::SideNav::apps();
        case Item::settings:
            return Strings::Nav::settings();
    }
    return {};
}

Ph SidebarLayout::glyph(Item item) {
    return facts(item).glyph;
}

// Ownership is tested first, so notOut has no effect on a competitor. A product of the user's own
// in the App Store and on Google Play, with notOut false, gets the live wording with both store
// flags set.
std::string SidebarLayout::stage(const Product& product, bool notOut) {
    const std::vector<Store> stores = product.stores();
    // Every store but Google Play counts as Apple, so iPhone, iPad and Mac together still raise
    // one flag.
    const bool apple =
        std::any_of(stores.begin(), stores.end(), [](Store s) { return s != Store::googlePlay; });
    const bool android = product.android.has_value();
    const std::string kind = !product.isMine ? Strings::Nav::competitor()
                             : notOut        ? Strings::SideNav::notOutYet()
                                             : Strings::SideNav::live();
    return Strings::SideNav::stage(kind, Strings::SideNav::stores(apple, android));
}

}  // namespace quorvel
