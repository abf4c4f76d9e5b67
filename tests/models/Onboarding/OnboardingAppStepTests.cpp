// The first-run app step: searching both stores by name, adding a pasted link, marking the user's app
// in each store, and saving the marks as the user's apps under one label.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Onboarding.h"
#include "models/Onboarding/OnboardingRig.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

using Searching = OnboardingModel::Searching;

// Keeps the order of the list, so comparing the result also checks the order in which the apps are
// shown.
std::vector<std::string> idsOf(const std::vector<FoundApp>& apps) {
    std::vector<std::string> ids;
    for (const FoundApp& app : apps)
        ids.push_back(app.storeID);
    return ids;
}

TEST(OnboardingAppSearch, ABlankQueryStartsNothing) {
    OnboardingRig rig;
    // Whitespace alone counts as no query. search() has to return before it counts a run, clears
    // the message or asks a store, which is why a message is planted here first. Settling
    // afterwards gives any work started by mistake the time to show up.
    rig.flow().query = " \n\t ";
    rig.flow().appMessage = "kept";
    rig.flow().search();
    rig.settle();
    EXPECT_EQ(rig.flow().searchRun, 0);
    EXPECT_EQ(rig.flow().searching.untracked(), Searching::idle);
    EXPECT_EQ(rig.flow().appMessage.untracked(), "kept");
    EXPECT_TRUE(rig.search->calls().empty());
}

TEST(OnboardingAppSearch, BothStoresAnswerInTheSearchCountry) {
    OnboardingRig rig;
    // Scripted without a market, this page answers for both stores, hence the same two IDs in both
    // result lists below. The script is keyed by "Notes", so it is found only if the spaces around
    // the typed query are trimmed.
    rig.search->onSearch("Notes", {namedPage({{"1", "Notes"}, {"2", "Jot"}})});
    rig.flow().searchCountry = "fr";
    rig.flow().query = "  Notes ";
    rig.flow().search();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().searching.untracked() == Searching::answered; }));
    EXPECT_EQ(rig.flow().searchRun, 1);
    EXPECT_EQ(idsOf(rig.flow().results(Store::appStore)), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(idsOf(rig.flow().results(Store::googlePlay)), (std::vector<std::string>{"1", "2"}));
    for (const FakeSearchService::Call& call : rig.search->calls())
        EXPECT_EQ(call.market->country, "fr");
}

TEST(OnboardingAppSearch, TheAnswerOfAnEarlierSearchArrivingLateIsDropped) {
    OnboardingRig rig;
    // Holds the first search's answer back until the second has been answered. The promise is
    // declared after the rig and so destroyed before it: if the ASSERT below leaves the test
    // early, the broken promise ends the wait() while the rig still exists.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const auto withIcon = [](const std::string& id, const std::string& name) {
        SearchPage page = namedPageOf({{id, name}});
        // The icon's address carries the app's name, so the requests sent at the end tell which
        // search asked for icons.
        page.faces[id] = AppFace{"https://is1-ssl.mzstatic.com/" + name + ".png", std::nullopt, std::nullopt};
        return SearchResult::page(page);
    };
    rig.search->onSearch("first", {withIcon("1", "First")});
    rig.search->onSearch("second", {withIcon("2", "Second")});
    rig.search->beforeAnswer([released](const FakeSearchService::Call& call) {
        if (call.text == "first")
            released.wait();
    });
    rig.flow().query = "first";
    rig.flow().search();
    // The first search has to reach the service before the query changes. Otherwise it could be
    // replaced before it asked anything, and no late answer would exist to drop.
    rig.settleUntil([&] { return rig.search->count(FakeSearchService::Operation::search) == 1; });
    rig.flow().query = "second";
    rig.flow().search();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().searching.untracked() == Searching::answered; }));
    // Only now can the first answer arrive, when run 2 is already current. Settling after the
    // release lets it come in, so the checks below would see it if it replaced the results or
    // changed the state.
    release.set_value();
    rig.settle();
    EXPECT_EQ(rig.flow().searchRun, 2);
    EXPECT_EQ(idsOf(rig.flow().results(Store::appStore)), (std::vector<std::string>{"2"}));
    EXPECT_EQ(rig.flow().searching.untracked(), Searching::answered);
    // Only the current search's icons are fetched.
    std::set<std::string> icons;
    // The connectivity probe goes through the same transport and is left out here. The set folds
    // repeated requests for one icon into a single entry, since both stores return the same page.
    for (const HTTPRequest& request : rig.transport->sent())
        if (request.host() != StoreHosts::connectivityCheck)
            icons.insert(request.url);
    EXPECT_EQ(icons, (std::set<std::string>{"https://is1-ssl.mzstatic.com/Second.png"}));
}

TEST(OnboardingAppSearch, APastedLinkIsAddedAsTheUsersAppAndItsNameSearched) {
    OnboardingRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    rig.run(rig.flow().appeared());
    rig.transport->script(lookupHost, {replyWith(lookupOf("123456789", "Notes: Write Fast"))});
    rig.search->onSearch("Notes", {namedPage({{"5", "Other"}, {"6", "Another"}})});
    rig.flow().query = "https://apps.apple.com/us/app/notes/id123456789";
    rig.flow().search();
    // Two pieces of work end here: the lookup of the link, shown by adding, and the search by the
    // name it gave, shown by searching. Waiting for one of them alone could stop the test while
    // the other is still under way.
    ASSERT_TRUE(rig.settleUntil([&] {
        return !rig.flow().adding.untracked() && rig.flow().searching.untracked() == Searching::answered;
    }));
    const std::vector<TrackedApp> apps = rig.db().apps();
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_TRUE(apps[0].isMine);
    EXPECT_EQ(rig.flow().added.size(), 1u);
    EXPECT_TRUE(rig.flow().isMine(found(Store::appStore, "123456789", "Notes: Write Fast")));
    // The store did not list it: the user's app is shown first.
    EXPECT_EQ(idsOf(rig.flow().results(Store::appStore)), (std::vector<std::string>{"123456789", "5", "6"}));
    // One search per store, made with the part of the looked-up name before the colon: "Notes:
    // Write Fast" is searched as "Notes".
    EXPECT_EQ(rig.search->searchedTerms(), (std::vector<std::string>{"Notes", "Notes"}));
    EXPECT_TRUE(rig.flow().existingMine.untracked().empty());  // this flow added it
}

TEST(OnboardingAppSearch, ALinkTheStoresDoNotKnowIsTold) {
    OnboardingRig rig;
    rig.transport->script(lookupHost, {replyWith(noResults)});
    // Digits alone are taken as a store ID and looked up, not searched as a name. As the lookup
    // finds nothing there is no name to search either, so searching ends at idle.
    rig.flow().query = "123456789";
    rig.flow().search();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().appMessage.untracked().has_value(); }));
    EXPECT_EQ(rig.flow().appMessage.untracked(), Strings::Onboarding::notFound("123456789"));
    EXPECT_FALSE(rig.flow().adding.untracked());
    EXPECT_TRUE(rig.flow().mine.untracked().empty());
    EXPECT_EQ(rig.flow().searching.untracked(), Searching::idle);
}

TEST(OnboardingAppSearch, MarkingTheUsersAppInEachStore) {
    OnboardingRig rig;
    OnboardingModel& flow = rig.flow();
    const FoundApp one = found(Store::appStore, "1", "Notes");
    const FoundApp two = found(Store::appStore, "2", "Jot");
    const FoundApp play = found(Store::googlePlay, "com.notes", "Notes");
    flow.answers = {{Store::appStore, StoreAnswer::found({one, two})},
                    {Store::googlePlay, StoreAnswer::noAnswer()}};
    // Both start as competitors so that marking each one shows it leaving the list: an app cannot
    // be the user's own and a competitor at once.
    flow.competitors = {two, play};

    flow.toggleMine(one);
    EXPECT_TRUE(flow.isMine(one));
    flow.toggleMine(two);  // replaces the mark and is no competitor any more
    EXPECT_FALSE(flow.isMine(one));
    EXPECT_TRUE(flow.isMine(two));
    EXPECT_EQ(flow.competitors.untracked(), (std::vector<FoundApp>{play}));
    // The store listed both apps, so moving the mark from one to the other leaves the rows and
    // their order as they were.
    EXPECT_EQ(idsOf(flow.results(Store::appStore)), (std::vector<std::string>{"1", "2"}));

    flow.toggleMine(play);  // a store that did not answer keeps the mark as its only row
    EXPECT_EQ(idsOf(flow.results(Store::googlePlay)), (std::vector<std::string>{"com.notes"}));
    EXPECT_TRUE(flow.competitors.untracked().empty());
    // A second toggle of the same app clears its mark. With no answer from Google Play nothing is
    // left to show there, while the App Store's mark is untouched.
    flow.toggleMine(play);
    EXPECT_TRUE(flow.results(Store::googlePlay).empty());
    EXPECT_EQ(flow.mine.untracked().size(), 1u);
}

TEST(OnboardingAppCommit, EveryPickIsSavedUnderTheFirstPicksShownName) {
    OnboardingRig rig;
    rig.run(rig.flow().noteData(rig.database()));
    rig.run(rig.flow().appeared());
    // Replies are used in the order they are scripted. The App Store's comes first although the
    // Mac app is marked first below, because the marks are kept by store and committed in store
    // order.
    rig.transport->script(lookupHost, {replyWith(lookupOf("1", "Notes: Write Fast")),
                                       replyWith(lookupOf("2", "Notes Desk", "mac-software"))});
    // Puts the flow at the app step, so that primary() commits the apps and then moves on to the
    // countries.
    rig.flow().flow = OnboardingFlow{OnboardingProgress::at(OnboardingStep::app)};
    rig.flow().toggleMine(found(Store::mac, "2", "Notes Desk"));
    rig.flow().toggleMine(found(Store::appStore, "1", "Notes: Write Fast"));
    rig.flow().primary();
    ASSERT_TRUE(rig.settleUntil([&] { return rig.flow().step() == OnboardingStep::countries; }));
    const std::vector<TrackedApp> apps = rig.db().apps();
    ASSERT_EQ(apps.size(), 2u);
    for (const TrackedApp& app : apps) {
        EXPECT_TRUE(app.isMine);
        // The label comes from the first app in store order, cut at the colon: "Notes: Write Fast"
        // gives "Notes". The second app takes it too instead of its own name, "Notes Desk", and so
        // both count as one product below.
        EXPECT_EQ(app.label, "Notes");
    }
    EXPECT_EQ(apps[0].store, Store::appStore);  // saved in store order
    EXPECT_FALSE(rig.flow().adding.untracked());
    EXPECT_EQ(rig.handle().products.untracked().size(), 1u);  // the owner was refreshed
    EXPECT_EQ(rig.savedProgress(), "at:countries");
}

TEST(OnboardingAppCommit, AnOwnAppOfBeforeIsEnoughAndNothingIsAdded) {
    OnboardingRig rig;
    // The app is already the user's own in the database before the flow starts, and no mark is
    // made in this run. The commit has to succeed on that app alone, without a lookup.
    rig.follow(Store::googlePlay, "com.notes", "Notes", true);
    rig.saveProgress("at:app");
    rig.run(rig.flow().noteData(rig.database()));
    rig.run(rig.flow().appeared());
    EXPECT_TRUE(rig.run(rig.flow().commitApps()));
    EXPECT_EQ(rig.db().apps().size(), 1u);
    EXPECT_TRUE(rig.transport->sent().empty());
}

TEST(OnboardingAppCommit, NothingWhileAddingAndAFailedPickStopsTheCommit) {
    OnboardingRig rig;
    rig.flow().mine = {{Store::appStore, found(Store::appStore, "1", "Notes")}};
    // An add is already running. The commit must refuse and leave the flag set, since the flag
    // belongs to that other work and clearing it would let a second add start beside it.
    rig.flow().adding = true;
    EXPECT_FALSE(rig.run(rig.flow().commitApps()));
    EXPECT_TRUE(rig.flow().adding.untracked());
    EXPECT_TRUE(rig.transport->sent().empty());

    rig.flow().adding = false;
    rig.transport->script(lookupHost, {replyWith(noResults)});
    // This time the commit sets the flag itself, so it also has to clear it on failure. The
    // unknown app is told by its ID and nothing is saved.
    EXPECT_FALSE(rig.run(rig.flow().commitApps()));
    EXPECT_EQ(rig.flow().appMessage.untracked(), Strings::Onboarding::notFound("1"));
    EXPECT_FALSE(rig.flow().adding.untracked());
    EXPECT_TRUE(rig.db().apps().empty());

    rig.transport->script(lookupHost, {replyStatus(500)});
    EXPECT_FALSE(rig.run(rig.flow().commitApps()));
    ASSERT_TRUE(rig.flow().appMessage.untracked());
    // rfind from position 0 is a starts-with test: the fixed lead of the message is checked, and
    // the reason that follows it is left open.
    EXPECT_EQ(rig.flow().appMessage.untracked()->rfind(Strings::Notice::addFailed(""), 0), 0u)
        << *rig.flow().appMessage.untracked();
}

TEST(OnboardingAppCommit, AnAppAlreadyInTheDatabaseIsNotRememberedAsAdded) {
    OnboardingRig rig;
    // Followed, but not as the user's own. The commit turns this record into one of the user's
    // apps instead of adding a second, and the added list stays empty because this flow did not
    // create it.
    rig.follow(Store::appStore, "1", "Notes", false);
    rig.run(rig.flow().noteData(rig.database()));
    rig.run(rig.flow().appeared());
    rig.transport->script(lookupHost, {replyWith(lookupOf("1", "Notes"))});
    rig.flow().mine = {{Store::appStore, found(Store::appStore, "1", "Notes")}};
    EXPECT_TRUE(rig.run(rig.flow().commitApps()));
    EXPECT_TRUE(rig.flow().added.empty());
    ASSERT_EQ(rig.db().apps().size(), 1u);
    EXPECT_TRUE(rig.db().apps()[0].isMine);
}

TEST(OnboardingAppCommit, TheAppsOfBeforeAreThoseThisFlowDidNotAdd) {
    const TrackedApp a{1, Store::appStore, "1", "A", true, std::nullopt};
    const TrackedApp b{2, Store::appStore, "2", "B", true, std::nullopt};
    const TrackedApp unsaved{std::nullopt, Store::appStore, "3", "C", true, std::nullopt};
    // An app without a record number is still handled: it stays in the result when the flow did
    // not add it, and the next line shows it dropped when the flow did. The order of the first
    // list is kept.
    EXPECT_EQ(OnboardingModel::alreadyYours({a, b, unsaved}, {b}), (std::vector<TrackedApp>{a, unsaved}));
    EXPECT_EQ(OnboardingModel::alreadyYours({a, unsaved}, {unsaved}), (std::vector<TrackedApp>{a}));
}

}  // namespace
