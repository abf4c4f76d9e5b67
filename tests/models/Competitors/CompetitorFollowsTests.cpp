// Following competitors: a run over several with its counts, its stop and its outcome, a run of
// another app told about instead of started, and a run made offline. The followed apps are known
// already, so no store is asked (the transport would answer nothing), but for the offline run's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelCore/Strings/Competitors.h"
#include "QuorvelModels/AppModel/FollowRun.h"
#include "QuorvelModels/Competitors/CompetitorFollows.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"
#include "support/Eventually.h"
#include "support/MainAwait.h"
#include "support/ModelHandle.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/VirtualClock.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

class FollowRun : public ::testing::Test {
  protected:
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    LiveAppModelRig rig{transport, nullptr, "keldra-follows"};
    MainQueue& queue = rig.queue;
    std::shared_ptr<AppModel>& model = rig.model;
    ModelHandle handle = rig.handle();
    VirtualClock clock{queue};
    TrackedApp mine = db().upsert(TrackedApp{std::nullopt, Store::appStore, "111", "Notes", true, {}});

    QuorvelDatabase& db() { return *handle.runtime()->db; }

    void SetUp() override {
        handle.noticePause = clock.pause();
        handle.products = {product("Notes", true, {mine})};
        handle.lastProductID = "mine|Notes";
        handle.page = Page::competitors();
        settleOnMain(queue);
    }

    // A competitor tracked already, found with the country given.
    FoundCompetitor known(const std::string& storeID) {
        db().upsert(TrackedApp{std::nullopt, Store::appStore, storeID, "App " + storeID, false, {}});
        FoundCompetitor found;
        found.app = FoundApp{Store::appStore, storeID, "App " + storeID, std::nullopt, {}};
        found.best = BestPlace{3, "notes", "fr"};
        return found;
    }
};

TEST_F(FollowRun, CountsEachCompetitorAndSkipsTheUsersOwnApp) {
    FoundCompetitor own;
    own.app = FoundApp{Store::appStore, "111", "Notes", std::nullopt, {}};
    EXPECT_TRUE(
        awaitOnMain(queue, CompetitorFollows::followAll(model, {known("201"), own, known("202")}, true)));
    EXPECT_EQ(handle.followRunning.untracked(), std::nullopt);
    EXPECT_EQ(handle.followedNow.untracked(), (std::set<std::string>{"ios:201", "ios:202"}));
    EXPECT_TRUE(handle.followsInFlight.untracked().empty());
    // The user's own app lowered the total: 2 of 2.
    EXPECT_EQ(handle.notice.untracked(), Strings::Competitors::followedMany(2, 2, std::nullopt));
}

TEST_F(FollowRun, AStopIsSeenBeforeTheNextCompetitor) {
    startOnMain(queue,
                CompetitorFollows::followAll(model, {known("201"), known("202"), known("203")}, false));
    ASSERT_TRUE(queue.runUntil(
        [&] { return handle.followRunning.untracked() && handle.followRunning.untracked()->done == 1; },
        waitLimit));
    // The second follow is under way: it ends, the third is not tried.
    CompetitorFollows::stopFollowRun(*model);
    settleOnMain(queue);
    EXPECT_EQ(handle.followRunning.untracked(), std::nullopt);
    EXPECT_FALSE(handle.stopsFollowRun.untracked());
    EXPECT_EQ(handle.followedNow.untracked(), (std::set<std::string>{"ios:201", "ios:202"}));
    EXPECT_EQ(handle.notice.untracked(), Strings::Competitors::stopped(2));
}

TEST_F(FollowRun, ARunOfAnotherAppIsToldAboutInsteadOfStarted) {
    const TrackedApp other =
        db().upsert(TrackedApp{std::nullopt, Store::appStore, "222", "Journal", true, {}});
    handle.products = {product("Notes", true, {mine}), product("Journal", true, {other})};
    handle.followRunning = quorvel::FollowRun{4, 1, 1, false, other.id};
    EXPECT_EQ(CompetitorFollows::followRun(*model), std::nullopt);
    EXPECT_TRUE(awaitOnMain(queue, CompetitorFollows::followAll(model, {known("201")}, false)));
    EXPECT_EQ(handle.notice.untracked(), Strings::Coherence::followRunElsewhere("Journal", 1, 4));
    EXPECT_TRUE(handle.followedNow.untracked().empty());

    // A run of no app belongs to every screen.
    handle.followRunning = quorvel::FollowRun{4, 1, 1, false, std::nullopt};
    EXPECT_TRUE(CompetitorFollows::followRun(*model));
}

// Offline, the first store lookup of the run has the connectivity probe beside it: the run stops at
// once with the failure that says so, without waiting for the lookup's retries.
TEST_F(FollowRun, OfflineTheRunStopsAtItsFirstLookup) {
    const auto lookupGivenUp = std::make_shared<std::atomic<bool>>(false);
    transport->script("itunes.apple.com", {replyStalled(lookupGivenUp)});
    const auto lookupSent = [this] {
        for (const HTTPRequest& request : transport->sent())
            if (request.host() == "itunes.apple.com")
                return true;
        return false;
    };
    transport->script(std::string(StoreHosts::connectivityCheck),
                      {replyAfter([lookupSent] { (void)quorvel::testing::eventually(lookupSent, 10); },
                                  replyFailure(TransportError::Code::notConnectedToInternet))});
    auto unknown = [](const std::string& storeID) {
        FoundCompetitor found;
        found.app = FoundApp{Store::appStore, storeID, "App " + storeID, std::nullopt, {}};
        found.best = BestPlace{3, "notes", "fr"};
        return found;
    };
    startOnMain(queue, CompetitorFollows::followAll(model, {unknown("301"), unknown("302")}, true));
    ASSERT_TRUE(queue.runUntil([&] { return handle.failure.untracked().has_value(); }, waitLimit));
    EXPECT_EQ(handle.failure.untracked(), Strings::Competitors::cutOffline(0, 2));
    EXPECT_TRUE(*lookupGivenUp);
    EXPECT_EQ(handle.followRunning.untracked(), std::nullopt);
    EXPECT_TRUE(handle.followsInFlight.untracked().empty());
}

TEST_F(FollowRun, TheCountryOfAFoundCompetitor) {
    FoundCompetitor found = known("201");
    EXPECT_EQ(CompetitorFollows::country(found), "fr");
    found.countries = {"de", "us"};
    EXPECT_EQ(CompetitorFollows::country(found), "de");
}

}  // namespace
