// The app switcher's list rules: the search, the recent list and section, and the owner line.
#include <gtest/gtest.h>

#include "QuorvelCore/Strings/Nav.h"
#include "QuorvelModels/Chrome/SwitcherList.h"

namespace SwitcherListTests {

using namespace quorvel;

// Pins down the switcher's list functions with small values, needing neither a model nor a server.
// Search cases go through searched, which hands SwitcherList::search a way to read the name and
// the own-item flag and keeps only the names, so a case compares order alone. Cases for the recent
// section build products and compare their ids, and the owner line is looked up through a map from
// a competitor's app id to the id of an own app.
struct Named {
    std::string name;
    bool mine = false;
};

std::vector<std::string> searched(std::string_view query, const std::vector<Named>& items) {
    auto found = SwitcherList::search<Named>(
        query, items, [](const Named& n) { return n.name; }, [](const Named& n) { return n.mine; });
    std::vector<std::string> names;
    for (const Named& n : found.found)
        names.push_back(n.name);
    return names;
}

TrackedApp app(int64_t id, Store store, bool mine) {
    TrackedApp tracked;
    tracked.id = id;
    tracked.store = store;
    tracked.storeID = "id" + std::to_string(id);
    tracked.name = "App";
    tracked.isMine = mine;
    return tracked;
}

Product competitor(const std::string& id) {
    // The app id falls between 1000 and 100999, clear of the small ids the cases give to own apps.
    // The assertions compare the product's string id, not this number.
    return Product{id, id, false, app(std::hash<std::string>{}(id) % 100000 + 1000, Store::appStore, false)};
}

std::vector<std::string> ids(const std::vector<Product>& products) {
    std::vector<std::string> result;
    for (const Product& p : products)
        result.push_back(p.id);
    return result;
}

TEST(SwitcherList, RanksABeginningThenAWordThenAnyPartWithOwnItemsFirst) {
    // "Fox Tail" begins with the query, "Alpha Fox" has a word that does, "Mafoxa" only contains
    // it, and "Bear" is dropped.
    EXPECT_EQ(searched("fox", {{"Alpha Fox"}, {"Mafoxa"}, {"Fox Tail"}, {"Bear"}}),
              (std::vector<std::string>{"Fox Tail", "Alpha Fox", "Mafoxa"}));
    // Ownership outweighs the match: "Mafoxa" is the weakest of the three matches, yet leads as
    // the only own item.
    EXPECT_EQ(searched("fox", {{"Alpha Fox"}, {"Mafoxa", true}, {"Fox Tail"}}),
              (std::vector<std::string>{"Mafoxa", "Fox Tail", "Alpha Fox"}));
    // A word is a run of letters and digits.
    EXPECT_EQ(searched("tail", {{"Fox-tails"}, {"Foxtail"}}),
              (std::vector<std::string>{"Fox-tails", "Foxtail"}));
}

TEST(SwitcherList, FoldsCaseDiacriticsAndWidthAndTrimsTheQuery) {
    // Trimming takes the newline as well as the spaces. Folded, both names begin with "cafe" and
    // tie on rank, so the name order puts Bleu before Noir.
    EXPECT_EQ(searched("  CAFE\n", {{"Café Noir"}, {"ｃａｆｅ Bleu"}, {"Tea"}}),
              (std::vector<std::string>{"ｃａｆｅ Bleu", "Café Noir"}));
    EXPECT_EQ(searched("é", {{"Ete"}}), (std::vector<std::string>{"Ete"}));
    // A query that is blank once trimmed finds nothing, not everything.
    EXPECT_TRUE(searched("   ", {{"Anything"}}).empty());
}

TEST(SwitcherList, EqualRanksSortByNameWithNumbersByValueAndKeepTiesInOrder) {
    // All four begin with the query, so the name decides. As plain text "App 10" would come
    // second; by value 10 follows 2. "App 2" and "app 2" count as equal and keep their input
    // order.
    EXPECT_EQ(searched("app", {{"App 10"}, {"App 2"}, {"app 2"}, {"App 1"}}),
              (std::vector<std::string>{"App 1", "App 2", "app 2", "App 10"}));
}

TEST(SwitcherList, GivesFiftyMatchesAndCountsTheRest) {
    for (auto [count, more] : std::vector<std::pair<size_t, size_t>>{{53, 3}, {50, 0}, {1, 0}}) {
        std::vector<Named> items;
        for (size_t i = 0; i < count; ++i)
            items.push_back({"Fox " + std::to_string(i)});
        auto found = SwitcherList::search<Named>(
            "fox", items, [](const Named& n) { return n.name; }, [](const Named&) { return false; });
        EXPECT_EQ(found.found.size(), std::min<size_t>(count, 50));
        EXPECT_EQ(found.more, more);
        if (count == 53) {
            // Position and number agree only when numbers sort by value: as text, "Fox 10" would
            // stand at index 2.
            EXPECT_EQ(found.found[2].name, "Fox 2");
            EXPECT_EQ(found.found[49].name, "Fox 49");
        }
    }
}

TEST(SwitcherList, NotingPutsTheIdFirstAndKeepsTwelve) {
    // An id already in the list is moved to the front, not added twice.
    EXPECT_EQ(SwitcherList::noting("b", {"a", "b", "c"}), (std::vector<std::string>{"b", "a", "c"}));
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back("p" + std::to_string(i));
    std::vector<std::string> noted = SwitcherList::noting("new", twelve);
    ASSERT_EQ(noted.size(), 12u);
    EXPECT_EQ(noted.front(), "new");
    // The list was full, so the new id pushes out the last one, p11.
    EXPECT_EQ(noted.back(), "p10");
}

TEST(SwitcherList, TheRecentSectionPutsTheShownCompetitorFirstAndHoldsThreeToFive) {
    std::vector<Product> others;
    for (const char* id : {"w1", "w2", "w3", "w4", "w5", "w6", "w7"})
        others.push_back(competitor(id));
    Product own{"mine|M", "M", true, app(1, Store::appStore, true)};
    // The shown competitor leads; own, unknown and repeated ids are skipped; at most 5.
    EXPECT_EQ(ids(SwitcherList::recent({"mine|M", "w2", "gone", "w2", "w3", "w4", "w5", "w6"}, others,
                                       competitor("w7"))),
              (std::vector<std::string>{"w7", "w2", "w3", "w4", "w5"}));
    // With fewer than 3, filled up from the competitors in model order.
    EXPECT_EQ(ids(SwitcherList::recent({"w5"}, others, own)), (std::vector<std::string>{"w5", "w1", "w2"}));
    // With a single competitor and none shown there is nothing to fill up from, so the section
    // stays below three.
    EXPECT_EQ(ids(SwitcherList::recent({}, {competitor("w1")}, std::nullopt)),
              (std::vector<std::string>{"w1"}));
}

TEST(SwitcherList, TheOwnerLineNamesTheOwnerOfTheFirstFollowedApp) {
    Product first{"mine|First", "First", true, app(1, Store::appStore, true)};
    Product second{"mine|Second",
                   "Second",
                   true,
                   std::nullopt,
                   std::nullopt,
                   std::nullopt,
                   app(2, Store::googlePlay, true)};
    Product theirs{"watched|T",
                   "T",
                   false,
                   app(10, Store::appStore, false),
                   std::nullopt,
                   std::nullopt,
                   app(11, Store::googlePlay, false)};
    const std::vector<Product> all = {first, second, theirs};
    // Both of its apps are mapped here, to own apps 1 and 2. The iOS app is looked up first, so
    // app 1 names the line.
    EXPECT_EQ(SwitcherList::whose(theirs, {{10, 1}, {11, 2}}, all), "Competitor of First");
    EXPECT_EQ(SwitcherList::whose(theirs, {{11, 2}}, all), "Competitor of Second");
    // The iOS app's owner is gone: the Android app's is not tried.
    EXPECT_EQ(SwitcherList::whose(theirs, {{10, 99}, {11, 2}}, all), Strings::Nav::competitor());
    EXPECT_EQ(SwitcherList::whose(theirs, {}, all), Strings::Nav::competitor());
}

}  // namespace SwitcherListTests
