// Choosing competitors on the first-run flow: the per-store limit, ticking by hand, and the commit
// that saves the picks through the real schema (apps, trackings, competitor links, apps dropped
// again), with its failure messages.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "models/Onboarding/OnboardingRig.h"
#include "models/Onboarding/StepPages.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

// An iPhone app, as the lookup of a pasted link answers.
std::string lookup(const std::string& id, const std::string& name) {
    return lookupOf(id, name, "software", R"(,"supportedDevices":["iPhone15-iPhone15"])");
}
// Builds the app in memory only: no row is written and, unless the caller passes one, there is no
// database id. The rules tested with it must therefore match apps by store and store id.
TrackedApp tracked(Store store, const std::string& storeID, bool isMine,
                   std::optional<int64_t> id = std::nullopt) {
    return TrackedApp{id, store, storeID, "App " + storeID, isMine, std::nullopt};
}

// Members initialise in declaration order, and both flow and own need the rig, so the rig must
// stay first. The user's app 42 is thus in the database before SetUp runs.
class CompetitorChoice : public ::testing::Test {
  protected:
    OnboardingRig rig;
    OnboardingModel& flow = rig.flow();
    TrackedApp own = rig.follow(Store::appStore, "42", "Notes Keeper", true);

    // Sets the flow's state directly, without running the earlier steps. With one country, each
    // ticked keyword gives one tracking per followed app, which keeps the expected rows short.
    void SetUp() override {
        flow.mine = {{Store::appStore, found(Store::appStore, "42", "Notes Keeper")}};
        flow.stores = {Store::appStore};
        flow.countries = {"us"};
    }
    void tick(const std::string& keyword) {
        flow.listing = {KeywordCandidate{keyword, KeywordCandidate::Source::name()}};
        flow.ticked = {keyword};
    }
    // A set drops order and duplicates, so a comparison is about which rows exist. The store is
    // not in the triple: the same id tracked in two stores would show as one row.
    std::set<std::tuple<std::string, std::string, std::string>> trackedRows() {
        std::set<std::tuple<std::string, std::string, std::string>> rows;
        for (const TrackingRow& row : rig.db().trackings())
            rows.insert({row.app.storeID, row.phrase.text, row.phrase.market.country});
        return rows;
    }
    std::optional<TrackedApp> stored(const std::string& storeID) {
        for (const TrackedApp& app : rig.db().apps()) {
            if (app.storeID == storeID)
                return app;
        }
        return std::nullopt;
    }
};

TEST_F(CompetitorChoice, TickingByHandWithinTheLimitOfAStore) {
    for (int i = 1; i <= 5; ++i)
        flow.toggleCompetitor(found(Store::appStore, std::to_string(i), "Rival"));
    EXPECT_TRUE(flow.competitorsFull(Store::appStore));
    EXPECT_FALSE(flow.competitorsFull(Store::googlePlay));

    struct Step {
        FoundApp app;
        std::vector<std::string> competitors;
        std::vector<std::string> byHand;
    };
    const std::vector<std::string> five = {"ios:1", "ios:2", "ios:3", "ios:4", "ios:5"};
    const std::vector<Step> steps = {
        // A sixth in a full store is refused; another store has room.
        {found(Store::appStore, "6", "Sixth"), five, five},
        {found(Store::googlePlay, "p.one", "Keep"),
         {"ios:1", "ios:2", "ios:3", "ios:4", "ios:5", "android:p.one"},
         {"ios:1", "ios:2", "ios:3", "ios:4", "ios:5", "android:p.one"}},
        // Unticking keeps a hand-added app listed.
        {found(Store::appStore, "2", "Rival"),
         {"ios:1", "ios:3", "ios:4", "ios:5", "android:p.one"},
         {"ios:1", "ios:2", "ios:3", "ios:4", "ios:5", "android:p.one"}},
        // The same store id on the iPad store is another app.
        {found(Store::iPad, "1", "Rival"),
         {"ios:1", "ios:3", "ios:4", "ios:5", "android:p.one", "ipad:1"},
         {"ios:1", "ios:2", "ios:3", "ios:4", "ios:5", "android:p.one", "ipad:1"}},
    };
    // The steps share one flow, so each expectation builds on the one before: after "2" is
    // unticked the App Store holds four of five, while the by-hand list still has it in second
    // place. Reordering the table changes the results.
    for (const Step& step : steps) {
        flow.toggleCompetitor(step.app);
        EXPECT_EQ(ids(flow.competitors()), step.competitors) << step.app.id();
        EXPECT_EQ(ids(flow.byHand()), step.byHand) << step.app.id();
        EXPECT_TRUE(flow.touched().contains(step.app.store)) << step.app.id();
        EXPECT_TRUE(flow.hasCompetitors());
    }
    EXPECT_EQ(flow.touched(), (std::set<Store>{Store::appStore, Store::iPad, Store::googlePlay}));
}

TEST_F(CompetitorChoice, TickingTheMarkedAppMakesItACompetitor) {
    // SetUp marked 42 as the user's own. Ticking it moves it over, since an app is not the user's
    // and a competitor at once: mine ends empty rather than keeping a copy.
    flow.toggleCompetitor(found(Store::appStore, "42", "Notes Keeper"));
    EXPECT_EQ(ids(flow.competitors()), (std::vector<std::string>{"ios:42"}));
    EXPECT_TRUE(flow.mine().empty());
}

TEST(CompetitorChoiceRules, PicksNoMoreAndTheAppsToTrack) {
    const std::vector<TrackedApp> apps = {
        tracked(Store::appStore, "42", true), tracked(Store::appStore, "7", false),
        tracked(Store::iPad, "7", false), tracked(Store::googlePlay, "p.one", false),
        tracked(Store::googlePlay, "com.notes", true)};
    // The pick of com.notes has no name and still matches its app below, so names play no part.
    const std::vector<FoundApp> picks = {found(Store::appStore, "7", "Bear"),
                                         found(Store::googlePlay, "com.notes", "")};
    std::vector<std::string> left;
    // Own apps are not spared here: 42 is returned because no pick names it, while com.notes is
    // left out because one does, though both are the user's. Being in this list is therefore no
    // reason by itself to delete an app.
    for (const TrackedApp& app : OnboardingModel::pickedNoMore(apps, picks))
        left.push_back(std::string(storedValue(app.store)) + ":" + app.storeID);
    EXPECT_EQ(left, (std::vector<std::string>{"ios:42", "ipad:7", "android:p.one"}));

    std::vector<std::string> follow;
    // The user's apps are tracked whatever is picked, and the picked ones join them. With only the
    // iPad app 7 picked, its App Store namesake and p.one fall out; the order of the input is
    // kept.
    for (const TrackedApp& app : OnboardingModel::tracking(apps, {found(Store::iPad, "7", "Bear")}))
        follow.push_back(std::string(storedValue(app.store)) + ":" + app.storeID);
    EXPECT_EQ(follow, (std::vector<std::string>{"ios:42", "ipad:7", "android:com.notes"}));
}

TEST_F(CompetitorChoice, CommitSavesTracksAndLinksThePicksAndDropsThemWhenUnticked) {
    tick("notes");
    flow.toggleCompetitor(found(Store::appStore, "999", "Other Notes"));
    rig.transport->script(lookupHost, {replyWith(lookup("999", "Other Notes"))});

    EXPECT_TRUE(rig.run(flow.commitCompetitors()));
    EXPECT_FALSE(flow.committing());
    EXPECT_FALSE(flow.appMessage());
    const std::optional<TrackedApp> rival = stored("999");
    ASSERT_TRUE(rival);
    EXPECT_FALSE(rival->isMine);
    EXPECT_EQ(rival->name, "Other Notes");
    EXPECT_EQ(trackedRows(), (std::set<std::tuple<std::string, std::string, std::string>>{
                                 {"42", "notes", "us"}, {"999", "notes", "us"}}));
    // Links are keyed by database ids, the user's app pointing to its rivals, not by store ids.
    EXPECT_EQ(CompetitorStore::competitorLinks(rig.db()),
              (std::map<int64_t, std::set<int64_t>>{{*own.id, {*rival->id}}}));
    // The flow remembers the app it inserted. The next commit relies on this list to remove the
    // app once it is unticked.
    ASSERT_EQ(flow.added.size(), 1u);
    EXPECT_EQ(flow.added[0].id, rival->id);

    // Back on the step, the competitor unticked: the app this flow added goes again with its rows.
    flow.toggleCompetitor(found(Store::appStore, "999", "Other Notes"));
    EXPECT_TRUE(rig.run(flow.commitCompetitors()));
    EXPECT_FALSE(stored("999"));
    EXPECT_TRUE(flow.added.empty());
    EXPECT_EQ(trackedRows(),
              (std::set<std::tuple<std::string, std::string, std::string>>{{"42", "notes", "us"}}));
    EXPECT_TRUE(CompetitorStore::competitorLinks(rig.db()).empty());
    EXPECT_FALSE(flow.hasCompetitors());
}

TEST_F(CompetitorChoice, CompetitorsThatCannotBeAddedAreNamedAndTheOthersKept) {
    struct Case {
        std::vector<ScriptedReply> lookups;
        std::string message;
        std::vector<std::string> saved;
    };
    // Replies answer the picks in order. In the first case only the second lookup finds nothing,
    // so Day One is named and 1 and 3 are saved. In the second case two fail: the names are joined
    // with "and" and the message ends with "untick them".
    const std::vector<Case> cases = {
        {{replyWith(lookup("1", "Bear")), replyWith(noResults), replyWith(lookup("3", "Journal"))},
         "Couldn’t add Day One: the store doesn’t show it any more. Continue again, or untick it.",
         {"1", "3"}},
        {{replyWith(noResults), replyWith(lookup("2", "Day One")), replyWith(noResults)},
         "Couldn’t add Bear and Journal: the store doesn’t show it any more. Continue again, or untick them.",
         {"2"}},
    };
    for (const Case& test : cases) {
        OnboardingRig other;
        OnboardingModel& model = other.flow();
        other.follow(Store::appStore, "42", "Notes Keeper", true);
        model.mine = {{Store::appStore, found(Store::appStore, "42", "Notes Keeper")}};
        model.toggleCompetitor(found(Store::appStore, "1", "Bear"));
        model.toggleCompetitor(found(Store::appStore, "2", "Day One"));
        model.toggleCompetitor(found(Store::appStore, "3", "Journal"));
        other.transport->script(lookupHost, test.lookups);

        // One failed lookup makes the whole commit answer false, yet the apps that were found stay
        // saved.
        EXPECT_FALSE(other.run(model.commitCompetitors()));
        EXPECT_EQ(model.appMessage(), test.message);
        EXPECT_FALSE(model.committing());
        std::vector<std::string> saved;
        for (const TrackedApp& app : other.db().apps()) {
            if (!app.isMine)
                saved.push_back(app.storeID);
        }
        EXPECT_EQ(saved, test.saved);
        // With a pick missing no link is written, not even for the rivals already saved.
        EXPECT_TRUE(CompetitorStore::competitorLinks(other.db()).empty());
    }
}

TEST_F(CompetitorChoice, NoCommitWhileALinkIsSavedOrACommitRuns) {
    flow.toggleCompetitor(found(Store::appStore, "999", "Other Notes"));
    const int64_t run = flow.discoveryRun;
    // Each flag must refuse alone, so adding is cleared before committing is set. Nothing is
    // running here; the flags by themselves block the commit.
    flow.adding = true;
    EXPECT_FALSE(rig.run(flow.commitCompetitors()));
    flow.adding = false;
    flow.committing = true;
    EXPECT_FALSE(rig.run(flow.commitCompetitors()));
    EXPECT_EQ(flow.discoveryRun, run);
    EXPECT_FALSE(stored("999"));
    EXPECT_TRUE(rig.transport->sent().empty());
}

TEST_F(CompetitorChoice, NoCompetitorDropsWhatTheFlowAddedAndLinksNothing) {
    tick("notes");
    const TrackedApp linked = rig.follow(Store::appStore, "555", "From A Link", false);
    flow.added = {linked};

    EXPECT_TRUE(rig.run(flow.commitCompetitors()));
    EXPECT_FALSE(stored("555"));
    EXPECT_EQ(trackedRows(),
              (std::set<std::tuple<std::string, std::string, std::string>>{{"42", "notes", "us"}}));
    EXPECT_TRUE(CompetitorStore::competitorLinks(rig.db()).empty());
    EXPECT_TRUE(rig.transport->sent().empty());
}

TEST_F(CompetitorChoice, WithoutTickedKeywordsACompetitorSharesTheUsersPhrases) {
    // Each phrase keeps its own country. The flow's only chosen country is "us", yet "journal"
    // goes to "fr" for the rival as well, and no (999, journal, us) row appears: the user's
    // trackings are copied as pairs, not crossed with the chosen countries.
    rig.trackKeyword(own, "diary", "us");
    rig.trackKeyword(own, "journal", "fr");
    flow.toggleCompetitor(found(Store::appStore, "999", "Other Notes"));
    rig.transport->script(lookupHost, {replyWith(lookup("999", "Other Notes"))});

    EXPECT_TRUE(rig.run(flow.commitCompetitors()));
    EXPECT_EQ(trackedRows(),
              (std::set<std::tuple<std::string, std::string, std::string>>{{"42", "diary", "us"},
                                                                           {"42", "journal", "fr"},
                                                                           {"999", "diary", "us"},
                                                                           {"999", "journal", "fr"}}));
}

TEST_F(CompetitorChoice, AStoreWhereTheUserMarkedNoAppGetsNoLink) {
    tick("notes");
    // App 42 is still followed as the user's in the database; only the mark in the flow is gone.
    // That mark decides the link, while both apps are still tracked, giving two rows.
    flow.mine = {};
    flow.toggleCompetitor(found(Store::appStore, "999", "Other Notes"));
    rig.transport->script(lookupHost, {replyWith(lookup("999", "Other Notes"))});

    EXPECT_TRUE(rig.run(flow.commitCompetitors()));
    EXPECT_TRUE(stored("999"));
    EXPECT_TRUE(CompetitorStore::competitorLinks(rig.db()).empty());
    EXPECT_EQ(trackedRows().size(), 2u);
}

TEST_F(CompetitorChoice, ACompetitorFoundOnTheIPadStoreIsFollowedThere) {
    rig.follow(Store::iPad, "43", "Notes Keeper", true);
    tick("notes");
    flow.toggleCompetitor(found(Store::iPad, "999", "Other Notes"));
    // The lookup names an app that runs on iPhone too.
    rig.transport->script(lookupHost, {replyWith(lookup("999", "Other Notes"))});

    EXPECT_TRUE(rig.run(flow.commitCompetitors()));
    const std::optional<TrackedApp> rival = stored("999");
    ASSERT_TRUE(rival);
    // The store comes from the pick. Taking it from the device list of the lookup would file the
    // app under the App Store.
    EXPECT_EQ(rival->store, Store::iPad);
    EXPECT_TRUE(trackedRows().contains({"999", "notes", "us"}));
}

TEST_F(CompetitorChoice, ACommitThatCannotReadTheAppsStaysOnTheStep) {
    tick("notes");
    // A row of a store the system does not know makes every read of the apps fail.
    rig.db().write([](SQLiteConnection& connection) {
        connection.executeScript(
            "INSERT INTO app (store, store_id, name, is_mine) VALUES ('zz', '1', 'Odd', 1)");
    });
    // Both commits meet the same broken read. The message is cleared each round so that the second
    // cannot pass on the text of the first.
    for (const bool keywords : {true, false}) {
        flow.appMessage = std::nullopt;
        EXPECT_FALSE(keywords ? rig.run(flow.commitKeywords()) : rig.run(flow.commitCompetitors()));
        EXPECT_TRUE(flow.appMessage().value_or("").starts_with("Couldn’t read: "))
            << flow.appMessage().value_or("");
        // A failed commit has to lower the flag itself, or every later commit would be refused as
        // if one were still running.
        EXPECT_FALSE(flow.committing());
    }
}

}  // namespace
