#pragma once
// The sidebar's vocabulary: its destinations, which of them each group shows, the one the shown page
// selects, and each one's title and glyph.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Glyphs/Ph.h"

namespace quorvel {

struct SidebarLayout {
    enum class Item {
        launchPlan,
        overview,
        keywords,
        competitors,
        reviews,
        traffic,
        toDo,
        listing,
        findKeywords,
        niche,
        planApp,
        apps,
        settings
    };
    static constexpr std::array<Item, 13> allItems = {
        Item::launchPlan, Item::overview, Item::keywords, Item::competitors,  Item::reviews,
        Item::traffic,    Item::toDo,     Item::listing,  Item::findKeywords, Item::niche,
        Item::planApp,    Item::apps,     Item::settings};

    // The case name, which is the item's stored text.
    static std::string_view rawValue(Item item);
    // Exactly one of the thirteen case names, case-sensitive; none for any other text.
    static std::optional<Item> item(std::string_view rawValue);

    // The shown product is the user's own and not yet released.
    bool notOut = false;
    // The first group, and the one under the improve heading.
    std::vector<Item> top() const;
    std::vector<Item> improve() const;

    // The item the shown page selects; none without a page.
    static std::optional<Item> item(const std::optional<Page>& page,
                                    const std::optional<Page>& keywordReturn);
    static std::string title(Item item);
    static Ph glyph(Item item);
    // "<Live|Not out yet|Competitor>, <stores>".
    static std::string stage(const Product& product, bool notOut);
};

}  // namespace quorvel
