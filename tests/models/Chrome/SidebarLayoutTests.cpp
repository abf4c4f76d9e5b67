// The sidebar's vocabulary: the item a page selects, the items' texts, and the stage line.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelCore/Strings/SideNav.h"
#include "QuorvelModels/Chrome/SidebarLayout.h"

namespace SidebarLayoutTests {

using namespace quorvel;
using Item = SidebarLayout::Item;

// Calls SidebarLayout directly, with no session behind it, and compares its answers with tables
// written out here. The tests follow a page to its item, an item to its name and glyph, the
// not-out mark to the groups of rows, and a product to its stage line. This helper builds the apps
// that the products of the stage test are made from.
TrackedApp app(int64_t id, Store store, bool mine) {
    TrackedApp tracked;
    tracked.id = id;
    tracked.store = store;
    tracked.storeID = "id" + std::to_string(id);
    tracked.name = "App";
    tracked.isMine = mine;
    return tracked;
}

TEST(SidebarLayout, ThePageShownSelectsItsItem) {
    struct Case {
        std::optional<Page> page;
        std::optional<Page> keywordReturn;
        std::optional<Item> selected;
    };
    // The second column is the page to return to, and it decides for detail pages: a keyword page
    // opened from the table selects keywords, and a name watch opened from today selects overview.
    // A keyword page with no return page falls back to overview, and no page at all selects
    // nothing.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt},
        {Page::today("p"), std::nullopt, Item::overview},
        {Page::experiment("p", 3), std::nullopt, Item::overview},
        {Page::keyword(1, 2), Page::keywordTable(), Item::keywords},
        {Page::market(1, "fr"), Page::keywordTable(), Item::keywords},
        {Page::nameWatch(1, "x"), Page::today("p"), Item::overview},
        {Page::keyword(1, 2), std::nullopt, Item::overview},
        {Page::keywordTable(), std::nullopt, Item::keywords},
        {Page::ideas(), std::nullopt, Item::findKeywords},
        {Page::nextSteps(), std::nullopt, Item::toDo},
        {Page::proposer(), std::nullopt, Item::listing},
        {Page::storeHistory(), std::nullopt, Item::traffic},
        {Page::competitors(), std::nullopt, Item::competitors},
        {Page::apps(), std::nullopt, Item::apps},
        {Page::settings(), std::nullopt, Item::settings},
        {Page::reviews(), std::nullopt, Item::reviews},
        {Page::launchPlan(), std::nullopt, Item::launchPlan},
        {Page::niche(), std::nullopt, Item::niche},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SidebarLayout::item(c.page, c.keywordReturn), c.selected);
}

TEST(SidebarLayout, ItemsReadBackExactlyTheirCaseNames) {
    for (Item item : SidebarLayout::allItems)
        EXPECT_EQ(SidebarLayout::item(SidebarLayout::rawValue(item)), item);
    EXPECT_EQ(SidebarLayout::rawValue(Item::findKeywords), "findKeywords");
    // None of these is read as an item: one has a capital, one is empty, one ends in a space, and
    // reportBug does not belong to the layout's items.
    for (std::string_view other : {"reportBug", "Overview", "", "toDo "})
        EXPECT_EQ(SidebarLayout::item(other), std::nullopt) << other;
}

TEST(SidebarLayout, GlyphsAreTheFontsCodePoints) {
    const std::vector<std::pair<Item, uint32_t>> glyphs = {
        {Item::launchPlan, 0xE31A},  {Item::overview, 0xE628}, {Item::keywords, 0xEBE0},
        {Item::competitors, 0xED62}, {Item::reviews, 0xE16E},  {Item::traffic, 0xE156},
        {Item::toDo, 0xEADC},        {Item::listing, 0xEBC6},  {Item::findKeywords, 0xE310},
        {Item::niche, 0xE1C8},       {Item::planApp, 0xED4A},  {Item::apps, 0xE466},
        {Item::settings, 0xE272}};
    for (const auto& [item, code] : glyphs)
        EXPECT_EQ(static_cast<uint32_t>(SidebarLayout::glyph(item)), code);
}

TEST(SidebarLayout, TheGroupsFollowTheNotOutMark) {
    EXPECT_EQ(
        SidebarLayout{false}.top(),
        (std::vector<Item>{Item::overview, Item::keywords, Item::competitors, Item::reviews, Item::traffic}));
    EXPECT_EQ(SidebarLayout{false}.improve(),
              (std::vector<Item>{Item::toDo, Item::listing, Item::findKeywords}));
    EXPECT_EQ(SidebarLayout{true}.top(),
              (std::vector<Item>{Item::launchPlan, Item::keywords, Item::competitors}));
    EXPECT_EQ(SidebarLayout{true}.improve(), (std::vector<Item>{Item::listing, Item::findKeywords}));
}

// In a Product the four places after the flag for the user's own hold its App Store, iPad, Mac and
// Google Play apps, in that order.
TEST(SidebarLayout, TheStageNamesTheKindAndTheStores) {
    Product android{
        "mine|A", "A", true, std::nullopt, std::nullopt, std::nullopt, app(1, Store::googlePlay, true)};
    Product both{"mine|B",
                 "B",
                 true,
                 app(2, Store::appStore, true),
                 std::nullopt,
                 std::nullopt,
                 app(3, Store::googlePlay, true)};
    Product mac{"mine|C", "C", true, std::nullopt, std::nullopt, app(4, Store::mac, true)};
    Product theirs{"watched|D", "D", false, std::nullopt, app(5, Store::iPad, false)};
    using namespace Strings;
    EXPECT_EQ(SidebarLayout::stage(android, false),
              SideNav::stage(SideNav::live(), SideNav::stores(false, true)));
    EXPECT_EQ(SidebarLayout::stage(both, true),
              SideNav::stage(SideNav::notOutYet(), SideNav::stores(true, true)));
    // A Mac app counts towards the App Store: the first flag of stores covers the Apple stores,
    // the second Google Play.
    EXPECT_EQ(SidebarLayout::stage(mac, false),
              SideNav::stage(SideNav::live(), SideNav::stores(true, false)));
    // The mark is true here, yet the line says competitor, because a product that is not the
    // user's is named so whatever the mark.
    EXPECT_EQ(SidebarLayout::stage(theirs, true),
              SideNav::stage(Nav::competitor(), SideNav::stores(true, false)));
    // The checks above build their expected text with the same string functions; this one fixes
    // the words themselves.
    EXPECT_EQ(SidebarLayout::stage(android, false), "Live, Google Play");
}

}  // namespace SidebarLayoutTests
