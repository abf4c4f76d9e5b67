// The rival search of the first-run competitors step: a name searched in both stores with only the
// latest search kept, and a store link whose app is saved and followed at once, with its messages.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "models/Onboarding/OnboardingRig.h"
#include "models/Onboarding/StepPages.h"
#include "support/MainAwait.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Searching = OnboardingModel::Searching;

// Each test gets a new rig and works as the screen would: it puts text in rivalQuery, starts a
// search, then reads the state the model is left in. searchFor waits for the search to finish;
// tests that need two searches to overlap call searchRival and hold an answer back.
class RivalSearch : public ::testing::Test {
  protected:
    OnboardingRig rig;
    // Declared after the rig because it refers to a model the rig owns; members are initialized in
    // declaration order.
    OnboardingModel& flow = rig.flow();

    void SetUp() override {
        flow.stores = {Store::appStore, Store::googlePlay};
        flow.countries = {"us"};
    }
    // Waits on the rig's main queue until the search has ended. A failed assertion here leaves
    // this helper but not the calling test, whose own checks still run.
    void searchFor(const std::string& text) {
        flow.rivalQuery = text;
        ASSERT_TRUE(awaitOnMain(rig.queue, flow.runRivalSearch()));
    }
    // Store ids alone, without their store: the same id saved in two stores would count once.
    std::set<std::string> storedIDs() {
        std::set<std::string> all;
        for (const TrackedApp& app : rig.db().apps())
            all.insert(app.storeID);
        return all;
    }
};

TEST_F(RivalSearch, ABlankTextDoesNothing) {
    // State left by an earlier search, set by hand so that a reset caused by the blank text would
    // be seen.
    flow.rivalSearching = Searching::answered;
    flow.rivalMessage = "earlier";
    searchFor("  \n ");
    // The run counter stays at 0 as well, so blank text does not count as a newer search.
    EXPECT_EQ(flow.rivalRun, 0);
    EXPECT_EQ(flow.rivalSearching(), Searching::answered);
    EXPECT_EQ(flow.rivalMessage(), "earlier");
    EXPECT_TRUE(rig.search->calls().empty());
}

TEST_F(RivalSearch, ANameIsSearchedInTheChosenStoresWithoutTheUsersOwnApps) {
    // Followed as the user's own app, which is why id 42 is in the store's page below but missing
    // from the expected results.
    rig.follow(Store::appStore, "42", "Notes Keeper", true);
    flow.stores = {Store::appStore, Store::iPad, Store::googlePlay};
    rig.search->onSearch(
        "bear", *OnboardingCountries::market("us", Store::appStore),
        {namedPage({{"1", "Bear"}, {"42", "Notes Keeper"}, {"3", "Bear Notes"}, {"4", "Polar"}})});
    // A failed store still gets an entry in rivalAnswers, marked as no answer. Its result list is
    // empty and no message is shown.
    rig.search->onSearch("bear", *OnboardingCountries::market("us", Store::googlePlay),
                         {SearchResult::failed(FailureReason::transient)});
    // The spaces are deliberate: the answers above are scripted for "bear", so the text has to be
    // trimmed before it reaches the stores.
    searchFor(" bear ");

    EXPECT_EQ(flow.rivalSearching(), Searching::answered);
    EXPECT_EQ(flow.rivalRun, 1);
    // The iPad store has no answer of its own: only the App Store and Google Play are searched.
    ASSERT_EQ(flow.rivalAnswers().size(), 2u);
    EXPECT_TRUE(flow.rivalAnswers().at(Store::googlePlay).isNoAnswer());
    // The order of the page is kept once the user's own app is taken out: 1, 42, 3, 4 becomes 1,
    // 3, 4.
    EXPECT_EQ(ids(flow.rivalResults(Store::appStore)), (std::vector<std::string>{"ios:1", "ios:3", "ios:4"}));
    EXPECT_TRUE(flow.rivalResults(Store::iPad).empty());
    EXPECT_TRUE(flow.rivalResults(Store::googlePlay).empty());
    EXPECT_FALSE(flow.rivalMessage());
}

TEST_F(RivalSearch, OnlyTheLatestNameSearchKeepsItsAnswers) {
    rig.search->onSearch("bear", {namedPage({{"1", "Bear"}})});
    rig.search->onSearch("polar", {namedPage({{"4", "Polar"}})});
    // Both flags are atomic because the hook runs on a store thread while the test reads and sets
    // them on its own.
    std::atomic<bool> held{true};
    std::atomic<bool> asked{false};
    rig.search->beforeAnswer([&](const FakeSearchService::Call& call) {
        if (call.text == "bear") {
            asked = true;
            holdWhile(held);
        }
    });
    flow.rivalQuery = "bear";
    // Started without waiting for its end. The next line waits until the store has been asked, so
    // the first search is truly under way when the second begins.
    flow.searchRival();
    ASSERT_TRUE(rig.settleUntil([&] { return asked.load(); }));
    EXPECT_EQ(flow.rivalSearching(), Searching::searching);

    searchFor("polar");
    EXPECT_EQ(ids(flow.rivalResults(Store::appStore)), (std::vector<std::string>{"ios:4"}));
    // Lets the "bear" answer go after "polar" has been shown. Once the rig has settled, the late
    // answer must not have replaced the newer results.
    held = false;
    rig.settle();
    EXPECT_EQ(ids(flow.rivalResults(Store::appStore)), (std::vector<std::string>{"ios:4"}));
    EXPECT_EQ(flow.rivalSearching(), Searching::answered);
    // Both searches were counted, the overtaken one included.
    EXPECT_EQ(flow.rivalRun, 2);
}

TEST_F(RivalSearch, LinksThatAddNothing) {
    rig.follow(Store::googlePlay, "com.notes", "Notes Keeper: Diary", true);
    struct Case {
        std::vector<Store> stores;
        std::string link;
        std::string message;
    };
    // First, a Mac store among the choices does not stand in for the App Store the link points to.
    // Second, the linked app is already followed as the user's own, and the message names it by
    // the part before the colon: "Notes Keeper: Diary" becomes "Notes Keeper".
    const std::vector<Case> cases = {
        {{Store::mac, Store::googlePlay},
         "https://apps.apple.com/us/app/bear/id1016366447",
         Strings::Onboarding::notOnYourStore(Store::appStore)},
        {{Store::appStore, Store::googlePlay},
         "https://play.google.com/store/apps/details?id=com.notes",
         "Notes Keeper is one of your apps: it can’t also be a competitor."},
    };
    for (const Case& test : cases) {
        flow.stores = test.stores;
        searchFor(test.link);
        EXPECT_EQ(flow.rivalMessage(), test.message) << test.link;
        EXPECT_FALSE(flow.adding());
        EXPECT_EQ(flow.rivalSearching(), Searching::idle);
        // A refused link stays in the field, unlike an accepted one, which empties it.
        EXPECT_EQ(flow.rivalQuery(), test.link);
    }
    // Both links are turned down before any lookup is sent, and no app is saved beyond the one
    // followed at the start.
    EXPECT_TRUE(rig.transport->sent().empty());
    EXPECT_EQ(storedIDs(), (std::set<std::string>{"com.notes"}));
}

TEST_F(RivalSearch, TheWordsOfTheWrongStoreMessage) {
    flow.stores = {Store::googlePlay};
    // Bare digits are taken as an App Store id, so with Google Play as the sole store they get the
    // wrong-store message instead of a name search.
    searchFor("1016366447");
    const std::string message = flow.rivalMessage().value_or("");
    EXPECT_TRUE(message.starts_with("Your app isn’t on ")) << message;
    EXPECT_TRUE(message.ends_with(": a competitor there would need searches of its own.")) << message;
}

TEST_F(RivalSearch, ALinkSavesTheAppAndFollowsItWhenTheStoreHasRoom) {
    rig.transport->script(lookupHost, {replyWith(lookupOf("1016366447", "Bear"))});
    searchFor("https://apps.apple.com/us/app/bear/id1016366447");

    // One accepted link shows up in several places: among the competitors, in the list of those
    // added by hand, in the database and in the model's added list.
    EXPECT_EQ(ids(flow.competitors()), (std::vector<std::string>{"ios:1016366447"}));
    EXPECT_EQ(ids(flow.byHand()), (std::vector<std::string>{"ios:1016366447"}));
    EXPECT_EQ(flow.rivalQuery(), "");
    EXPECT_FALSE(flow.rivalMessage());
    EXPECT_FALSE(flow.adding());
    EXPECT_EQ(flow.rivalSearching(), Searching::idle);
    EXPECT_TRUE(storedIDs().contains("1016366447"));
    ASSERT_EQ(flow.added.size(), 1u);

    // Again: it stays followed, and the field is emptied.
    searchFor("1016366447");
    EXPECT_EQ(ids(flow.competitors()), (std::vector<std::string>{"ios:1016366447"}));
    EXPECT_EQ(flow.rivalQuery(), "");
}

TEST_F(RivalSearch, AFullStoreKeepsTheLinkedAppSavedButNotFollowed) {
    // Five competitors fill the App Store's room, so the linked app would be the sixth.
    for (int i = 1; i <= 5; ++i)
        flow.toggleCompetitor(found(Store::appStore, std::to_string(i), "Rival"));
    rig.transport->script(lookupHost, {replyWith(lookupOf("1016366447", "Bear"))});
    searchFor("1016366447");

    // Being full stops the following but not the saving: the app is in the database and the added
    // list, the field is emptied, and no message explains it.
    EXPECT_EQ(flow.competitors().size(), 5u);
    EXPECT_FALSE(flow.isCompetitor(found(Store::appStore, "1016366447", "Bear")));
    EXPECT_TRUE(storedIDs().contains("1016366447"));
    ASSERT_EQ(flow.added.size(), 1u);
    EXPECT_EQ(flow.added[0].storeID, "1016366447");
    EXPECT_EQ(flow.rivalQuery(), "");
    EXPECT_FALSE(flow.rivalMessage());
}

TEST_F(RivalSearch, AnUnknownAppIsToldEvenAfterANewerSearch) {
    std::atomic<bool> held{true};
    std::atomic<bool> sent{false};
    // The lookup's reply first marks itself as sent, then waits, which keeps the model in its
    // adding state while another search runs.
    rig.transport->script(lookupHost, {replyAfter(
                                          [&] {
                                              sent = true;
                                              holdWhile(held);
                                          },
                                          replyWith(noResults))});
    flow.rivalQuery = "12345";
    flow.searchRival();
    ASSERT_TRUE(rig.settleUntil([&] { return sent.load(); }));
    EXPECT_TRUE(flow.adding());

    searchFor("bear");  // a newer search, answered at once
    held = false;
    // adding() turns false when the held lookup has ended, so the message is read after that point
    // and not while it may still change.
    ASSERT_TRUE(rig.settleUntil([&] { return !flow.adding(); }));
    // The message quotes the id that was looked up, not the "bear" now in the field, and the late
    // answer leaves that newer text alone.
    EXPECT_EQ(flow.rivalMessage(), "No app “12345” on the store, in the United States or in this country.");
    EXPECT_TRUE(flow.competitors().empty());
    EXPECT_EQ(flow.rivalQuery(), "bear");
}

}  // namespace
