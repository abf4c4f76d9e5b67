/*
 * Builds pages of many kinds by hand and checks what navigation may rely on: which kinds count as
 * under the day page, and when two pages are equal or hash alike.
 */
#include "QuorvelModels/AppModel/Page.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace quorvel;

TEST(Page, OnlyTheKeywordMarketAndNameWatchPagesAreUnderTheDayPage) {
    const std::vector<std::pair<Page, bool>> cases = {
        {Page::today("mine|A"), false},
        {Page::keywordTable(), false},
        {Page::keyword(1, 2), true},
        {Page::market(1, "fr"), true},
        {Page::nameWatch(1, "com.x"), true},
        {Page::ideas(), false},
        {Page::experiment("mine|A", 3), false},
        {Page::niche(), false},
        {Page::settings(), false},
    };
    for (const auto& [page, under] : cases)
        EXPECT_EQ(page.isUnderDayPage(), under);
}

TEST(Page, PagesAreEqualByCaseAndValues) {
    EXPECT_NE(Page::keyword(1, 2), Page::keyword(2, 1));
    EXPECT_EQ(Page::market(1, "fr"), Page::market(1, "fr"));
    // The same text in two kinds of page does not make them equal.
    EXPECT_NE(Page::today("a"), Page::experiment("a", 0));
    EXPECT_NE(Page::reviews(), Page::launchPlan());
    std::unordered_set<Page> pages = {Page::ideas(),        Page::nextSteps(),    Page::proposer(),
                                      Page::storeHistory(), Page::competitors(),  Page::apps(),
                                      Page::settings(),     Page::reviews(),      Page::launchPlan(),
                                      Page::niche(),        Page::keywordTable(), Page::keyword(1, 2),
                                      Page::keyword(1, 2)};
    // Thirteen pages go in, but keyword(1, 2) goes in twice, so twelve stay: the set needs
    // equality and the hash to agree.
    EXPECT_EQ(pages.size(), 12u);
    EXPECT_EQ(std::hash<Page>()(Page::today("x")), std::hash<Page>()(Page::today("x")));
}
