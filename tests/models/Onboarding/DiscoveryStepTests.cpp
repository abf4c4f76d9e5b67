// Competitor discovery on the first-run competitors step: the planned searches and the answered
// count, the cache across entries of the step, cancellation and replaced runs, the name checks, the
// automatic picks per store, and the rows each store shows.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "models/Onboarding/OnboardingRig.h"
#include "models/Onboarding/StepPages.h"

namespace DiscoveryStepTests {

using namespace quorvel;
using namespace quorvel::testing;

using Operation = FakeSearchService::Operation;
using NameCheck = OnboardingModel::NameCheck;

// Dereferences without a check, so only pairs that have a market may be passed: ("cn",
// Store::googlePlay) has none.
Market market(const std::string& country, Store store) {
    return *OnboardingCountries::market(country, store);
}

std::vector<std::string> rowIDs(const std::vector<OnboardingModel::CompetitorRow>& rows) {
    std::vector<std::string> all;
    for (const OnboardingModel::CompetitorRow& row : rows)
        all.push_back(row.id());
    return all;
}

class Discovery : public ::testing::Test {
  protected:
    OnboardingRig rig;
    OnboardingModel& flow = rig.flow();

    // The user's app in the App Store (id 42) and, when asked, in Google Play (com.notes).
    void ownApps(bool googlePlay) {
        // The apps go into the database only and flow.mine stays unset: discovery takes the user's
        // apps from the followed rows.
        rig.follow(Store::appStore, "42", "Notes Keeper", true);
        if (googlePlay)
            rig.follow(Store::googlePlay, "com.notes", "Notes Keeper", true);
    }
    void tick(const std::vector<std::string>& keywords) {
        std::vector<KeywordCandidate> listed;
        for (const std::string& keyword : keywords)
            listed.push_back(KeywordCandidate{keyword, KeywordCandidate::Source::name()});
        flow.listing = listed;
        flow.ticked = keywords;
    }
    // Starts discovery and serves the queue until its searches have ended.
    void discover() {
        // Returns once the searches are under way, not when they are done, hence the wait. A
        // failed assertion here ends this helper alone, so the test goes on to its own checks.
        rig.run(flow.startDiscovery());
        ASSERT_TRUE(rig.settleUntil([&] { return !flow.discovering(); }));
        rig.settle();  // the name checks
    }
    // The discovery searches asked, as "store:country:keyword".
    std::multiset<std::string> discoverySearches() const {
        // A multiset keeps repeats, so a search asked twice counts twice. Searches for "Notes
        // Keeper" are the name checks and are left out, which means a test must not tick that text
        // as a keyword.
        std::multiset<std::string> asked;
        for (const FakeSearchService::Call& call : rig.search->calls()) {
            if (call.operation == Operation::search && call.text != "Notes Keeper")
                asked.insert(call.market->key() + ":" + call.text);
        }
        return asked;
    }
};

TEST_F(Discovery, TheFirstThreeCountriesOfEachStoreAreSearchedAndCounted) {
    ownApps(true);
    tick({"notes", "diary"});
    // The list is cut to three first and filtered by store afterwards: Google Play loses "cn" and
    // does not take "de" in its place. That gives 3 + 2 markets, times 2 keywords, 10 searches.
    flow.countries = {"us", "fr", "cn", "de"};
    rig.search->onSearch("notes", {namedPage({{"7", "Bear"}, {"42", "Notes Keeper"}})});

    rig.run(flow.startDiscovery());
    EXPECT_TRUE(flow.discovering());
    EXPECT_EQ(flow.toAsk(), 10);  // App Store: 3 countries, Google Play: 2 (none in China), 2 keywords each
    EXPECT_EQ(flow.asked(), 0);
    ASSERT_TRUE(rig.settleUntil([&] { return !flow.discovering(); }));

    // A failed search counts as answered too, or the count would never reach toAsk: 5 "notes"
    // pages and 5 unscripted "diary" failures make 10.
    EXPECT_EQ(flow.asked(), 10);
    EXPECT_EQ(discoverySearches(),
              (std::multiset<std::string>{"ios:us:notes", "ios:us:diary", "ios:fr:notes", "ios:fr:diary",
                                          "ios:cn:notes", "ios:cn:diary", "android:us:notes",
                                          "android:us:diary", "android:fr:notes", "android:fr:diary"}));
    EXPECT_EQ(flow.discovered.size(), 5u);  // the failed searches are not kept
    ASSERT_TRUE(flow.finder());
    EXPECT_EQ(flow.finder()->unanswered(), 5);

    // Entering again searches only what failed; the cached pages count at once.
    rig.search->onSearch("diary", {namedPage({{"42", "Notes Keeper"}})});
    rig.run(flow.startDiscovery());
    // The five cached pages count before anything is asked, and the five retried searches bring
    // the count back to 10. The fake service has then seen 10 + 5 = 15 searches.
    EXPECT_EQ(flow.asked(), 5);
    EXPECT_TRUE(flow.discovering());
    ASSERT_TRUE(rig.settleUntil([&] { return !flow.discovering(); }));
    EXPECT_EQ(flow.asked(), 10);
    EXPECT_EQ(discoverySearches().size(), 15u);

    // Everything answered: nothing is searched, the rows come from the cache.
    rig.run(flow.startDiscovery());
    EXPECT_FALSE(flow.discovering());
    EXPECT_EQ(flow.asked(), flow.toAsk());
    EXPECT_EQ(discoverySearches().size(), 15u);
    // App 7 leads on one of two keywords, too little for an automatic pick, but it is still
    // listed. The user's own 42 gets no row.
    EXPECT_EQ(rowIDs(flow.competitorRows(Store::appStore)), (std::vector<std::string>{"ios:7"}));
}

TEST_F(Discovery, TheAutomaticPicksOfAStoreStopOnceItsTicksAreChangedByHand) {
    ownApps(true);
    tick({"notes", "diary"});
    const Market us = market("us", Store::appStore);
    const Market play = market("us", Store::googlePlay);
    rig.search->onSearch("notes", us, {namedPage({{"7", "Bear"}, {"8", "Day One"}, {"42", "Notes Keeper"}})});
    rig.search->onSearch("diary", us, {namedPage({{"7", "Bear"}, {"42", "Notes Keeper"}, {"8", "Day One"}})});
    rig.search->onSearch("notes", play, {namedPage({{"p.one", "Keep"}, {"com.notes", "Notes Keeper"}})});
    rig.search->onSearch("diary", play, {namedPage({{"com.notes", "Notes Keeper"}, {"p.one", "Keep"}})});
    discover();

    // Ahead on both keywords is picked; ahead on one of two is not.
    EXPECT_EQ(ids(flow.competitors()), (std::vector<std::string>{"ios:7"}));
    EXPECT_TRUE(flow.hasCompetitors());

    flow.toggleCompetitor(found(Store::appStore, "8", "Day One"));
    EXPECT_EQ(flow.touched(), (std::set<Store>{Store::appStore}));

    // New answers: the Google Play picks follow the tally, the App Store keeps the hand picks.
    const int64_t run = flow.discoveryRun;
    // Answers are handed in directly under the current run number, without a search. App 9 now
    // leads on both keywords in France and is still not picked, as the App Store is touched. p.one
    // led on "notes" in the US and now leads on "diary" in France: leads are counted by keyword
    // across countries, so it has two of two even though it stands behind on "diary" in the US.
    EXPECT_TRUE(flow.take(namedPage({{"9", "Journal"}, {"42", "Notes Keeper"}}),
                          {"notes", market("fr", Store::appStore)}, run));
    EXPECT_TRUE(flow.take(namedPage({{"9", "Journal"}, {"42", "Notes Keeper"}}),
                          {"diary", market("fr", Store::appStore)}, run));
    EXPECT_TRUE(flow.take(namedPage({{"p.one", "Keep"}, {"com.notes", "Notes Keeper"}}),
                          {"diary", market("fr", Store::googlePlay)}, run));
    EXPECT_EQ(ids(flow.competitors()), (std::vector<std::string>{"ios:7", "ios:8", "android:p.one"}));
}

TEST(DiscoveryPicks, OneKeywordMakesOneLeadEnough) {
    OnboardingRig rig;
    OnboardingModel& flow = rig.flow();
    rig.follow(Store::appStore, "42", "Notes Keeper", true);
    flow.listing = {KeywordCandidate{"notes", KeywordCandidate::Source::name()}};
    flow.ticked = {"notes"};
    std::vector<std::pair<std::string, std::string>> page;
    // Seven rivals all stand above 42, and with a single keyword one lead is all there is to get.
    // Seven qualify, and the first five are taken in page order.
    for (int i = 1; i <= 7; ++i)
        page.push_back({std::to_string(i), "Rival " + std::to_string(i)});
    page.push_back({"42", "Notes Keeper"});
    rig.search->onSearch("notes", {namedPage(page)});
    rig.run(flow.startDiscovery());
    ASSERT_TRUE(rig.settleUntil([&] { return !flow.discovering(); }));
    // At most five per store.
    EXPECT_EQ(ids(flow.competitors()),
              (std::vector<std::string>{"ios:1", "ios:2", "ios:3", "ios:4", "ios:5"}));
}

TEST_F(Discovery, ACancelledDiscoveryAsksNoMore) {
    ownApps(false);
    tick({"alpha", "bravo", "charlie"});
    // Atomic because the hook waits on another thread while the test goes on; both flags are
    // shared between the two.
    std::atomic<bool> held{true};
    std::atomic<bool> asked{false};
    rig.search->beforeAnswer([&](const FakeSearchService::Call& call) {
        if (call.text == "alpha") {
            asked = true;
            holdWhile(held);
        }
    });
    rig.run(flow.startDiscovery());
    // The cancel waits until "alpha" is being answered, and the answer is released only
    // afterwards. Released earlier, it could be taken and "bravo" asked before the cancel.
    ASSERT_TRUE(rig.settleUntil([&] { return asked.load(); }));
    flow.discovery->cancel();
    held = false;
    rig.settle();

    // The searches here go one after another, so only the one in flight was asked. Failed answers
    // count as well, so asked staying 0 shows that the late one was dropped and not merely
    // unsuccessful.
    EXPECT_EQ(discoverySearches(), (std::multiset<std::string>{"ios:us:alpha"}));
    EXPECT_EQ(flow.asked(), 0);
    EXPECT_TRUE(flow.discovered.empty());
}

TEST_F(Discovery, AnAnswerOfAReplacedRunChangesNothing) {
    ownApps(false);
    tick({"notes"});
    rig.search->onSearch("notes", {namedPage({{"7", "Bear"}, {"42", "Notes Keeper"}})});
    discover();
    const CompetitorFinder before = *flow.finder();
    const int64_t asked = flow.asked();

    const CompetitorSearch late{"diary", market("us", Store::appStore)};
    // The previous number stands for a run since replaced. take must refuse before it touches the
    // tally, the count or the cache, otherwise an answer to an old plan would mix into the new
    // one.
    EXPECT_FALSE(
        flow.take(namedPage({{"8", "Day One"}, {"42", "Notes Keeper"}}), late, flow.discoveryRun - 1));
    EXPECT_EQ(flow.asked(), asked);
    EXPECT_EQ(flow.finder()->all(Store::appStore), before.all(Store::appStore));
    EXPECT_FALSE(flow.discovered.contains(late));
}

TEST(DiscoveryNameCheck, WhereTheAppStandsOnItsOwnName) {
    struct Case {
        const char* what;
        SearchResult answer;
        std::optional<YourPlace> place;
    };
    // ranked counts from 1, so 42 behind one other app is 2. A corrected page gives no rank but
    // the text the store searched instead. absent carries how many apps the page had, here 3. A
    // failed search says nothing about the place, so it leaves no entry.
    const std::vector<Case> cases = {
        {"second", namedPage({{"7", "Bear"}, {"42", "Notes Keeper"}}), YourPlace::ranked(2)},
        {"corrected", pageResult({"7"}, "notes keeper app"), YourPlace::corrected("notes keeper app")},
        {"absent", namedPage({{"7", "Bear"}, {"8", "Day One"}, {"9", "Journal"}}), YourPlace::absent(3)},
        {"failed", SearchResult::failed(FailureReason::transient), std::nullopt},
    };
    for (const Case& test : cases) {
        OnboardingRig rig;
        OnboardingModel& flow = rig.flow();
        rig.follow(Store::appStore, "42", "Notes Keeper: Daily Diary", true);
        flow.listing = {KeywordCandidate{"notes", KeywordCandidate::Source::name()}};
        flow.ticked = {"notes"};
        // The name is searched as shown: cut before the colon.
        rig.search->onSearch("Notes Keeper", {test.answer});
        rig.run(flow.startDiscovery());
        ASSERT_TRUE(rig.settleUntil([&] { return !flow.discovering(); })) << test.what;
        // The keyword search and the name search make two. The name check can come after
        // discovering has ended, so it is awaited apart, and settle lets its answer arrive.
        rig.settleUntil([&] { return rig.search->count(Operation::search) == 2; });
        rig.settle();
        const auto& checks = flow.nameChecks();
        if (test.place) {
            ASSERT_TRUE(checks.contains(Store::appStore)) << test.what;
            EXPECT_EQ(checks.at(Store::appStore), (NameCheck{"Notes Keeper", *test.place})) << test.what;
        } else {
            EXPECT_FALSE(checks.contains(Store::appStore)) << test.what;
        }
    }
}

TEST_F(Discovery, FoldedAndUnfoldedRowsWithTheirExplanations) {
    ownApps(false);
    tick({"notes"});
    flow.touched = {Store::appStore};  // no automatic pick: the rows are the rivals alone
    std::vector<std::pair<std::string, std::string>> page;
    // Six rivals stand above the user's app; three are shown while folded, and 6 - 3 = 3 are left
    // to unfold.
    for (int i = 1; i <= 6; ++i)
        page.push_back({std::to_string(i), "Rival " + std::to_string(i)});
    page.push_back({"42", "Notes Keeper"});
    rig.search->onSearch("notes", {namedPage(page)});
    discover();

    EXPECT_EQ(rowIDs(flow.competitorRows(Store::appStore)),
              (std::vector<std::string>{"ios:1", "ios:2", "ios:3"}));
    EXPECT_EQ(flow.moreFound(Store::appStore), 3);
    EXPECT_FALSE(flow.canShowLess(Store::appStore));
    const auto rows = flow.competitorRows(Store::appStore);
    EXPECT_EQ(flow.why(rows[0]), "Ahead of you on your keyword");

    flow.showMore(Store::appStore);
    EXPECT_EQ(flow.competitorRows(Store::appStore).size(), 6u);
    EXPECT_EQ(flow.moreFound(Store::appStore), 0);
    EXPECT_TRUE(flow.canShowLess(Store::appStore));
    flow.showLess(Store::appStore);
    EXPECT_EQ(flow.competitorRows(Store::appStore).size(), 3u);

    // An app followed by hand that discovery did not find.
    const FoundApp mineToo = found(Store::appStore, "555", "Hand Picked");
    // A row added by hand comes after the found ones and takes none of the three folded places: 3
    // + 1 = 4.
    flow.toggleCompetitor(mineToo);
    const auto withHand = flow.competitorRows(Store::appStore);
    ASSERT_EQ(withHand.size(), 4u);
    EXPECT_EQ(withHand[3].id(), "ios:555");
    EXPECT_FALSE(withHand[3].found);
    EXPECT_EQ(flow.why(withHand[3]), "Added by you: in none of your keywords’ top 10s searched");
    // While searches still run the app may yet turn up, so the text drops the claim that no top 10
    // has it.
    flow.discovering = true;
    EXPECT_EQ(flow.why(withHand[3]), "Added by you");
}

TEST_F(Discovery, WhyARivalIsListedCountsTheKeywordsAnsweredSoFar) {
    const TrackedApp own = rig.follow(Store::appStore, "42", "Notes Keeper", true);
    const Market us = market("us", Store::appStore);
    struct Case {
        std::vector<std::pair<std::string, SearchResult>> answers;  // keyword, page
        std::string why;
    };
    const SearchResult ahead = namedPage({{"7", "Bear"}, {"42", "Notes Keeper"}});
    const SearchResult behind = namedPage({{"42", "Notes Keeper"}, {"7", "Bear"}});
    // In the first case one of two keywords is answered, so the text speaks of the search so far;
    // with both answered it gives the share, 1 of 2 or all 2.
    const std::vector<Case> cases = {
        {{{"notes", ahead}}, "Ahead of you on the keyword searched so far"},
        {{{"notes", ahead}, {"diary", behind}}, "Ahead of you on 1 of your 2 keywords"},
        {{{"notes", ahead}, {"diary", ahead}}, "Ahead of you on all 2 of your keywords"},
        {{{"notes", behind}, {"diary", behind}}, "In your keywords’ top 10s, never ahead of you"},
    };
    for (const Case& test : cases) {
        // The tally is built apart and then put into the flow, as why reads flow.finder. It knows
        // both keywords from the start, answered or not.
        CompetitorFinder tally({"notes", "diary"}, {own});
        for (const auto& [keyword, page] : test.answers)
            tally.add(page, {keyword, us});
        flow.finder = tally;
        const std::vector<FoundCompetitor> named = tally.ranked(Store::appStore);
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(flow.why({named[0].app, named[0]}), test.why);
    }
}

TEST_F(Discovery, WithoutTicksThePlanIsWhatTheUserTracks) {
    const TrackedApp own = rig.follow(Store::appStore, "42", "Notes Keeper", true);
    const TrackedApp other = rig.follow(Store::appStore, "77", "Bear", false);
    rig.trackKeyword(own, "Notes", "us");
    rig.trackKeyword(own, "notes", "fr");
    rig.trackKeyword(own, "Diary", "de");
    rig.trackKeyword(other, "bear notes", "gb");
    flow.countries = {"it"};
    // The trackings are read when the step is prepared.
    rig.run(flow.startDiscovery());

    const OnboardingModel::DiscoveryPlan plan = flow.discoveryPlan();
    // In the trackings' order (by concept), the first spelling kept; the competitor's are not the user's.
    EXPECT_EQ(plan.keywords, (std::vector<std::string>{"Diary", "Notes"}));
    // "gb" belongs to the competitor and is left out like its keyword, and the chosen "it" gives
    // way to the tracked countries. "de" comes last although "Diary" leads, so the countries do
    // not follow the order of the keywords.
    EXPECT_EQ(plan.countries, (std::vector<std::string>{"us", "fr", "de"}));

    // Without trackings there are no keywords, and the chosen countries are used. With nothing to
    // ask, discovering is false at once, without waiting for a search.
    OnboardingRig empty;
    empty.follow(Store::appStore, "42", "Notes Keeper", true);
    empty.flow().countries = {"it"};
    EXPECT_EQ(empty.flow().discoveryPlan(), (OnboardingModel::DiscoveryPlan{{}, {"it"}}));
    empty.run(empty.flow().startDiscovery());
    EXPECT_EQ(empty.flow().toAsk(), 0);
    EXPECT_FALSE(empty.flow().discovering());
}

TEST_F(Discovery, AppStoreAppsListedWithoutANameAreNamedAtTheEnd) {
    ownApps(false);
    tick({"notes"});
    // The page lists 900 without a name, so the lookup has to supply one. It leads on the single
    // keyword, which is enough for a pick.
    rig.search->onSearch("notes", {namedPage({{"900", ""}, {"42", "Notes Keeper"}})});
    LookupReading reading;
    reading.name = "Unnamed Rival";
    rig.search->onLookup("us", {{"900", reading}});
    discover();
    // The name lookup may end after the searches, so the pick is awaited before it is read.
    ASSERT_TRUE(rig.settleUntil([&] { return !flow.competitors().empty(); }));

    EXPECT_EQ(ids(flow.competitors()), (std::vector<std::string>{"ios:900"}));
    EXPECT_EQ(flow.competitors()[0].name, "Unnamed Rival");
    EXPECT_EQ(rig.search->count(Operation::lookupApps), 1);
}

}  // namespace DiscoveryStepTests
