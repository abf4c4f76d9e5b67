// Finding an app by name: both stores searched at once, each answer cut to the first named apps.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/GooglePlay/PlaySearch.h"
#include "QuorvelCore/Onboarding/OnboardingSetup.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "support/FakeSearchService.h"
#include "support/Fixtures.h"

namespace quorvel {
namespace OnboardingAppSearchTests {

using testing::FakeSearchService;
using testing::namedPageOf;
using testing::pageOf;

// An answer that isn't a found one gives an empty list too, so tests that care about the
// difference compare the answer itself.
std::vector<std::string> idsOf(const StoreAnswer& answer) {
    std::vector<std::string> ids;
    if (const auto* found = answer.get<StoreAnswer::Found>())
        for (const FoundApp& app : found->apps)
            ids.push_back(app.storeID);
    return ids;
}

TEST(OnboardingAppSearch, ABlankNameOrACountryWithoutAnAppStoreAsksNoStore) {
    FakeSearchService search;
    // The result holds no entry at all, which differs from an entry per store that found nothing.
    EXPECT_TRUE(OnboardingSetup::findApps(" \t\n", "us", search).empty());
    EXPECT_TRUE(OnboardingSetup::findApps("Notes", "xx", search).empty());
    // Checked after both calls, so neither of them may have reached the search service.
    EXPECT_TRUE(search.calls().empty());
}

TEST(OnboardingAppSearch, BothStoresAreSearchedForTheTrimmedNameInTheCountrysMarkets) {
    const struct {
        const char* country;
        Market apple;
        Market play;
    } cases[] = {
        {"FR", *OnboardingCountries::market("fr", Store::appStore),
         *OnboardingCountries::market("fr", Store::googlePlay)},
        // China has no Google Play: its search goes to the United States, in English.
        {"cn", *OnboardingCountries::market("cn", Store::appStore), Market::googlePlay("us", "en")},
    };
    // "FR" is expected to find the same markets as "fr", so the case of the country code doesn't
    // matter.
    for (const auto& test : cases) {
        FakeSearchService search;
        const std::map<Store, StoreAnswer> answers =
            OnboardingSetup::findApps("  Notes \n", test.country, search);
        EXPECT_EQ(answers.size(), 2u) << test.country;
        EXPECT_TRUE(answers.contains(Store::appStore) && answers.contains(Store::googlePlay)) << test.country;
        // The two searches run at once and may be recorded in either order, so the markets are
        // looked for in the list, not compared by position.
        std::vector<Market> markets;
        for (const FakeSearchService::Call& call : search.calls()) {
            EXPECT_EQ(call.text, "Notes");
            markets.push_back(*call.market);
        }
        // With exactly two calls and both markets found below, each store was asked once.
        ASSERT_EQ(markets.size(), 2u) << test.country;
        EXPECT_TRUE(std::find(markets.begin(), markets.end(), test.apple) != markets.end()) << test.country;
        EXPECT_TRUE(std::find(markets.begin(), markets.end(), test.play) != markets.end()) << test.country;
    }
}

TEST(OnboardingAppSearch, TheTwoSearchesRunAtTheSameTime) {
    FakeSearchService search;
    std::mutex mutex;
    std::condition_variable changed;
    // Shared by the two searches and changed only under the mutex.
    int entered = 0;
    bool overlapped = true;
    // Each search waits until the other one has started: one after the other, they would time out.
    search.beforeAnswer([&](const FakeSearchService::Call&) {
        // Waiting on the condition releases this lock; without that the second search could never
        // get in to raise the count.
        std::unique_lock lock(mutex);
        ++entered;
        changed.notify_all();
        // The wait stands before the "&&" so that it runs even after a failure, and the old value
        // stands behind it so that a failure sticks. Run one after the other, the first search
        // would time out after five seconds and give false; the second would find the count at 2
        // at once and give true, which alone would hide the failure.
        overlapped =
            changed.wait_for(lock, std::chrono::seconds(5), [&] { return entered == 2; }) && overlapped;
    });
    EXPECT_EQ(OnboardingSetup::findApps("Notes", "us", search).size(), 2u);
    EXPECT_TRUE(overlapped);
}

TEST(OnboardingAppSearch, OneStoreFailingLeavesTheOtherStoresAnswer) {
    const Market apple = *OnboardingCountries::market("us", Store::appStore);
    const Market play = *OnboardingCountries::market("us", Store::googlePlay);
    // No answer says whether the computer was offline, for the window to name it.
    for (const auto& [trouble, offline] : {std::pair{SearchResult::failed(FailureReason::blocked), false},
                                           std::pair{SearchResult::offline(), true}}) {
        FakeSearchService search;
        // Only the App Store's search gets the trouble. Google Play's answer is scripted as a
        // normal page, so it must come through unchanged in both rounds.
        search.onSearch("Notes", apple, {trouble});
        search.onSearch("Notes", play, {SearchResult::page(namedPageOf({{"com.notes", "Notes"}}))});
        const std::map<Store, StoreAnswer> answers = OnboardingSetup::findApps("Notes", "us", search);
        // A blocked search and a missing connection both end as no answer; the flag alone keeps
        // them apart.
        EXPECT_EQ(answers.at(Store::appStore), StoreAnswer::noAnswer(offline)) << trouble;
        EXPECT_EQ(answers.at(Store::appStore).isOffline(), offline) << trouble;
        EXPECT_EQ(idsOf(answers.at(Store::googlePlay)), std::vector<std::string>{"com.notes"}) << trouble;
    }
}

TEST(OnboardingAppSearch, TheFirstFourNamedAppsInTheStoresOrder) {
    SearchPage page = namedPageOf(
        {{"1", "One"}, {"3", "Three"}, {"4", "Four"}, {"5", "Five"}, {"6", "Six"}, {"7", "Seven"}});
    // 2 is listed without an entry and 0 with an empty name: neither counts toward the four.
    page.ids = {"0", "2", "1", "3", "4", "5", "6", "7"};
    // The ids give the order and the entries give the names. Walking the ids, "0" and "2" are
    // passed over, then "1", "3", "4" and "5" fill the four places, and "6" and "7" are left out.
    page.top.insert(page.top.begin(), SearchEntry{"0", "", std::nullopt});
    const StoreAnswer answer = OnboardingSetup::answer(SearchResult::page(page), Store::appStore);
    EXPECT_EQ(idsOf(answer), (std::vector<std::string>{"1", "3", "4", "5"}));
}

TEST(OnboardingAppSearch, EachFoundAppKeepsItsNameItsTrimmedSubtitleAndItsFace) {
    SearchPage page = pageOf({"com.a", "com.b", "com.c"});
    // The name is kept with its blanks, while the subtitle is trimmed and one of nothing but white
    // space becomes none.
    page.top = {SearchEntry{"com.a", "  Spaced Name ", std::string(" \n\t ")},
                SearchEntry{"com.b", "Second", std::string("  To do lists \n")},
                SearchEntry{"com.c", "Third", std::nullopt}};
    const AppFace face{"https://play-lh.googleusercontent.com/icon=s128", 4.5, 1200};
    // Only one app gets a face. The other two must come out with an empty one instead of being
    // dropped.
    page.faces["com.b"] = face;
    const StoreAnswer answer = OnboardingSetup::answer(SearchResult::page(page), Store::googlePlay);
    const std::vector<FoundApp> expected = {
        FoundApp{Store::googlePlay, "com.a", "  Spaced Name ", std::nullopt, AppFace{}},
        FoundApp{Store::googlePlay, "com.b", "Second", "To do lists", face},
        FoundApp{Store::googlePlay, "com.c", "Third", std::nullopt, AppFace{}},
    };
    EXPECT_EQ(answer, StoreAnswer::found(expected, std::nullopt));
    EXPECT_EQ(expected[1].id(), "android:com.b");
    EXPECT_EQ(expected[1].reference(), AppReference::googlePlay("com.b"));
    // A Mac app is referred to like any App Store app: the reference holds the id but not which
    // Apple store it was found on.
    EXPECT_EQ((FoundApp{Store::mac, "42"}.reference()), AppReference::appStore("42"));
}

TEST(OnboardingAppSearch, TheStoresCorrectionComesEvenWithoutAnApp) {
    // No app found is still a found answer with an empty list, not a missing answer, so the
    // correction has a place to travel in.
    const StoreAnswer answer =
        OnboardingSetup::answer(testing::pageResult({}, std::string("notes")), Store::appStore);
    EXPECT_EQ(answer, StoreAnswer::found({}, std::string("notes")));
    EXPECT_EQ(OnboardingSetup::answer(testing::pageResult({}), Store::googlePlay), StoreAnswer::found({}));
}

TEST(OnboardingAppSearch, ARecordedGooglePlaySearchGivesItsFirstFourApps) {
    const SearchPage page =
        PlaySearch::parse(fixtures::storeFixture("play-search/panda-en-us-2026.html"), "panda");
    // The loop below reads the first four ids by index, so a shorter page must stop the test here.
    ASSERT_GE(page.ids.size(), 4u);
    const StoreAnswer answer = OnboardingSetup::answer(SearchResult::page(page), Store::googlePlay);
    const auto* found = answer.get<StoreAnswer::Found>();
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->apps.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const FoundApp& app = found->apps[i];
        EXPECT_EQ(app.store, Store::googlePlay);
        // Equal positions hold only because the first four apps on this recorded page all have
        // names; an unnamed one would shift the rest.
        EXPECT_EQ(app.storeID, page.ids[i]);
        // The entry is searched by id, since the entries need not line up with the ids by
        // position.
        const auto entry = std::find_if(page.top.begin(), page.top.end(),
                                        [&](const SearchEntry& e) { return e.id == app.storeID; });
        ASSERT_NE(entry, page.top.end());
        EXPECT_EQ(app.name, entry->name);
        EXPECT_FALSE(app.name.empty());
        EXPECT_TRUE(app.face.icon) << app.storeID;
    }
    EXPECT_EQ(found->correctedTo, std::nullopt);
}

TEST(OnboardingAppSearch, NonEmptyTrimsWhiteSpaceAndLineBreaks) {
    // The no-break space U+00A0 counts as white space here, along with tabs and line breaks.
    EXPECT_EQ(OnboardingSetup::nonEmpty("\n  Notes\u00a0 \t"), "Notes");
    EXPECT_EQ(OnboardingSetup::nonEmpty(" \n\t"), std::nullopt);
    EXPECT_EQ(OnboardingSetup::nonEmpty(""), std::nullopt);
}

}  // namespace OnboardingAppSearchTests
}  // namespace quorvel
