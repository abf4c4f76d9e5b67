// What a first-run choice of keywords, countries and stores costs every day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelCore/Vocabulary/OnboardingPlan.h"

namespace quorvel {
namespace {

TEST(OnboardingPlan, CountsSearchesChecksAndMinutes) {
    struct Case {
        std::string name;
        OnboardingPlan plan;
        size_t markets;
        int64_t searchesPerDay, onAppStore, onPlay, checks, minutes;
    };
    const std::vector<Case> cases = {
        {"us and gb on both stores",
         {10, {"us", "gb"}, {Store::appStore, Store::googlePlay}},
         4,
         120,
         62,
         62,
         6,
         2},
        {"no countries", {10, {}, {Store::appStore, Store::googlePlay}}, 0, 0, 0, 0, 0, 0},
        {"no stores", {10, {"us", "gb"}, {}}, 0, 0, 0, 0, 0, 0},
        {"no keywords, one market", {0, {"us"}, {Store::appStore}}, 1, 0, 1, 0, 2, 1},
        // China has no Google Play market: it counts on the App Store only.
        {"china on both stores", {2, {"cn", "fr"}, {Store::appStore, Store::googlePlay}}, 3, 18, 14, 7, 5, 1},
        {"unknown country", {3, {"zz", "us"}, {Store::googlePlay}}, 1, 9, 0, 10, 1, 1},
        {"repeats count again", {1, {"us", "us"}, {Store::mac, Store::mac}}, 4, 12, 0, 0, 4, 1},
        {"three countries", {4, {"us", "gb", "fr"}, {Store::appStore}}, 3, 36, 39, 0, 6, 1},
        {"two Apple stores side by side",
         {4, {"us", "gb", "fr"}, {Store::appStore, Store::iPad}},
         6,
         72,
         39,
         0,
         9,
         1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.plan.markets().size(), test.markets);
        EXPECT_EQ(test.plan.searchesPerDay(), test.searchesPerDay);
        EXPECT_EQ(test.plan.searches(Store::appStore), test.onAppStore);
        EXPECT_EQ(test.plan.searches(Store::googlePlay), test.onPlay);
        EXPECT_EQ(test.plan.checksPerDay(), test.checks);
        EXPECT_EQ(test.plan.minutesPerDay(), test.minutes);
    }
}

TEST(OnboardingPlan, MinutesRoundUpAtTheBusiestStore) {
    // 49 searches on one store is 58.8 s; 50 is exactly 60 s; 51 is 61.2 s.
    // One market: n × k × 3 + n with k keywords; 16 keywords give 49, then 17 give 52.
    EXPECT_EQ((OnboardingPlan{16, {"us"}, {Store::appStore}}).searches(Store::appStore), 49);
    EXPECT_EQ((OnboardingPlan{16, {"us"}, {Store::appStore}}).minutesPerDay(), 1);
    EXPECT_EQ((OnboardingPlan{17, {"us"}, {Store::appStore}}).minutesPerDay(), 2);
    // Two markets with 8 keywords: 2 × 8 × 3 + 2 = 50, exactly one minute.
    EXPECT_EQ((OnboardingPlan{8, {"us", "gb"}, {Store::appStore}}).searches(Store::appStore), 50);
    EXPECT_EQ((OnboardingPlan{8, {"us", "gb"}, {Store::appStore}}).minutesPerDay(), 1);
    // The stores run side by side: a second store of the same size adds no minute.
    EXPECT_EQ((OnboardingPlan{17, {"us"}, {Store::appStore, Store::googlePlay}}).minutesPerDay(), 2);
}

TEST(OnboardingPlan, MarketsInStoreThenCountryOrder) {
    const OnboardingPlan plan{5, {"fr", "us"}, {Store::googlePlay, Store::appStore}};
    const std::vector<Market> expected = {*OnboardingCountries::market("fr", Store::googlePlay),
                                          *OnboardingCountries::market("us", Store::googlePlay),
                                          *OnboardingCountries::market("fr", Store::appStore),
                                          *OnboardingCountries::market("us", Store::appStore)};
    EXPECT_EQ(plan.markets(), expected);
}

TEST(OnboardingPlan, EqualityOverAllFieldsInOrder) {
    const OnboardingPlan plan{10, {"us", "gb"}, {Store::appStore}};
    EXPECT_EQ(plan, (OnboardingPlan{10, {"us", "gb"}, {Store::appStore}}));
    EXPECT_NE(plan, (OnboardingPlan{10, {"gb", "us"}, {Store::appStore}}));
    EXPECT_NE(plan, (OnboardingPlan{9, {"us", "gb"}, {Store::appStore}}));
    EXPECT_NE(plan, (OnboardingPlan{10, {"us", "gb"}, {Store::appStore, Store::iPad}}));
}

}  // namespace
}  // namespace quorvel
