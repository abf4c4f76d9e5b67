// Reading the store history page's app's old listings from the web archive now, and stopping it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/HistoryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/DeveloperAccounts/StoreHistoryModel.h"
#include "QuorvelCore/Listings/ListingArchive.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "support/AppModelRig.h"
#include "support/ArchiveAddresses.h"
#include "support/Fixtures.h"
#include "support/MainAwait.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/TestSleeper.h"
#include "support/VirtualClock.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using namespace quorvel::testing;
using namespace std::chrono_literals;
using quorvel::fixtures::handMade;

namespace {

// Drives a reading of old store listings from the web archive and its stop, over scripted listings
// and captures. The fixture opens the store history page of a Google Play app, and a reading takes
// its app from that loaded page, so the tests let page loads finish before they start one. While
// it runs, archiveReading holds the app and the pages done; afterwards the tests look at
// archiveOutcome, at the status and progress kept in the database, and at the reloaded page. A
// stalled reply holds a reading at a known point, so that it can be stopped or asked for again
// there.
const std::string playOriginal = "https://play.google.com/store/apps/details?id=com.harbour.tides";

// Members are built from top to bottom and lean on those above: the rig takes the transport and
// sleeper, queue and model refer into the rig, and the three apps are inserted through db(), which
// needs the model's open runtime. Keep this order when adding members.
class ArchiveModel : public ::testing::Test {
  protected:
    // The archive's pacing and retry waits pass on a clock of their own, at once.
    std::shared_ptr<TestSleeper> sleeper = std::make_shared<TestSleeper>(
        std::make_shared<VirtualSleeper>(Instant(std::chrono::milliseconds(1'700'000'000'000))));
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    LiveAppModelRig rig{transport, sleeper, "keldra-archive"};
    MainQueue& queue = rig.queue;
    std::shared_ptr<AppModel>& model = rig.model;
    // The model's notice pause runs on this clock, and no test here moves it forward, so real time
    // cannot end the pause while a notice is being checked.
    VirtualClock noticeClock{queue};
    TrackedApp play =
        db().upsert(TrackedApp{std::nullopt, Store::googlePlay, "com.harbour.tides", "Tides", true, {}});
    TrackedApp rival =
        db().upsert(TrackedApp{std::nullopt, Store::googlePlay, "com.other.moon", "Moon Pal", false, {}});
    TrackedApp ios = db().upsert(TrackedApp{std::nullopt, Store::appStore, "123", "Tides", true, {}});

    QuorvelDatabase& db() { return *model->runtime()->db; }

    void SetUp() override {
        // A request to an address without a script fails, so a test cannot pass by quietly asking
        // for something it did not foresee.
        transport->failUnscripted();
        model->noticePause = noticeClock.pause();
        // The products are set by hand and not by a refresh. "Tides" holds a Google Play and an
        // App Store app, so model->store decides which of the two the page is about.
        model->products = {product("Tides", true, {play, ios}), product("Moon Pal", false, {rival})};
        // Product ids here join ownership and name: "mine|" for the person's own products,
        // "watched|" for a competitor's such as "watched|Moon Pal".
        model->lastProductID = "mine|Tides";
        model->store = Store::googlePlay;
        model->page = Page::storeHistory();
        settle();
        // Without loaded page data a reading would not start, and the tests would then fail far
        // from the cause.
        ASSERT_TRUE(model->storeHistory());
    }

    void settle() { settleOnMain(queue); }
    // Gives up after waitLimit and returns false, so a reading that hangs fails its test instead
    // of blocking the run.
    bool until(const std::function<bool()>& done) { return queue.runUntil(done, waitLimit); }
    // Also true at once when no reading runs, so it shows an end only after a reading was started.
    bool readingEnds() {
        return until([this] { return !model->archiveReading.untracked(); });
    }

    // Three monthly captures of the Play page; the last one's answer is given.
    void scriptPlay(ScriptedReply last) {
        // The listing is a table whose first row names the columns, so these four rows mean three
        // captures. Their digests differ, so none can count as an unchanged copy of another.
        transport->script(cdxURL(ListingArchive::addresses(play, std::nullopt).front()),
                          {replyWith(R"([["timestamp","original","digest"],)"
                                     R"(["20190105000000",")" +
                                     playOriginal +
                                     R"(","A"],)"
                                     R"(["20190205000000",")" +
                                     playOriginal +
                                     R"(","B"],)"
                                     R"(["20190305000000",")" +
                                     playOriginal + R"(","C"]])")});
        transport->script(captureURL("20190105000000", playOriginal),
                          {replyWith(handMade("archive", "play-old.html"))});
        transport->script(captureURL("20190205000000", playOriginal),
                          {replyWith(handMade("archive", "play-old.html"))});
        transport->script(captureURL("20190305000000", playOriginal), {std::move(last)});
    }

    // The app must have a row id. Empty means that the archive has no status yet for this app,
    // which differs from a stored failure.
    std::optional<HistoryStatus> archiveState(const TrackedApp& app) {
        auto statuses = HistoryStore::historyStatuses(db(), *app.id);
        auto found = statuses.find(HistorySource::archive);
        return found == statuses.end() ? std::nullopt : std::optional(found->second);
    }
};

TEST_F(ArchiveModel, AReadingReportsItsProgressAndEndsWithItsOutcome) {
    scriptPlay(replyWith(handMade("archive", "play-old.html")));
    model->readArchiveNow();
    // Started at once from the page's figures: nothing read, no total known yet.
    EXPECT_EQ(model->archiveReading.untracked(), (AppModel::ArchiveReading{*play.id, 0, 0}));
    ASSERT_TRUE(readingEnds());

    ASSERT_TRUE(model->archiveOutcome.untracked());
    EXPECT_EQ(model->archiveOutcome.untracked()->appID, *play.id);
    EXPECT_EQ(model->archiveOutcome.untracked()->outcome,
              (AppModel::Outcome{Strings::StoreHistory::allRead(3), true}));
    // The ready status carries the date of the newest capture: 20190305000000 becomes 2019-03-05.
    EXPECT_EQ(archiveState(play), HistoryStatus::ready("2019-03-05"));
    for (const std::string& url : transport->sentURLs())
        EXPECT_EQ(url.find("itunes.apple.com/lookup"), std::string::npos) << "a Google Play app has no slug";
    // The page reloads with the new summary.
    settle();
    ASSERT_TRUE(model->storeHistory());
    EXPECT_EQ(model->storeHistory()->archive.examined, 3);
    EXPECT_EQ(model->storeHistory()->archive.total, 3);
}

TEST_F(ArchiveModel, StoppingEndsWithThePagesReadAndTheRestLeftForLater) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    scriptPlay(replyStalled(cancelled));
    model->readArchiveNow();
    // Both conditions are needed: the progress reaches 2 of 3 before the third capture is asked
    // for, and a stop in between would cancel no request. Four sends are the listing and three
    // captures.
    ASSERT_TRUE(until([this] {
        // Two pages read, and the third one's request under way.
        return model->archiveReading.untracked() == AppModel::ArchiveReading{*play.id, 2, 3} &&
               transport->sends() == 4;
    }));

    // Asked again while it runs for the app on the page: nothing new, nothing shown.
    model->readArchiveNow();
    EXPECT_FALSE(model->notice.untracked());

    model->stopArchive();
    ASSERT_TRUE(readingEnds());
    // Stopping also cancels the request under way; it does not wait for the stalled answer.
    EXPECT_TRUE(*cancelled);
    // A stop counts as a success, with the pages read so far in its message.
    EXPECT_EQ(model->archiveOutcome.untracked()->outcome,
              (AppModel::Outcome{Strings::StoreHistory::stoppedReading(2, 3), true}));
    // The stored status stays at reading, neither ready nor failed, and together with the kept
    // progress of 2 of 3 it lets a later reading go on from there.
    EXPECT_EQ(archiveState(play), HistoryStatus::reading());
    EXPECT_EQ(HistoryStore::archiveProgress(db(), *play.id), (ArchiveProgress{2, 3}));
    EXPECT_EQ(transport->sends(), 4u);  // one listing, three captures

    // Read again later: only the stopped capture is fetched.
    transport->script(captureURL("20190305000000", playOriginal),
                      {replyWith(handMade("archive", "play-old.html"))});
    model->readArchiveNow();
    EXPECT_FALSE(model->archiveOutcome.untracked());  // cleared while reading
    ASSERT_TRUE(readingEnds());
    // Four sends from before, the listing asked again and the one capture still to read make six;
    // the two captures already read are not fetched a second time.
    EXPECT_EQ(transport->sends(), 6u);
    EXPECT_EQ(transport->sentURLs().back(), captureURL("20190305000000", playOriginal));
    EXPECT_EQ(model->archiveOutcome.untracked()->outcome,
              (AppModel::Outcome{Strings::StoreHistory::allRead(3), true}));
}

TEST_F(ArchiveModel, AReadingForAnotherAppOnlyTellsWhoseItIs) {
    scriptPlay(replyStalled());
    model->readArchiveNow();
    ASSERT_TRUE(until([this] { return model->archiveReading.untracked()->done == 2; }));

    // The stalled reading keeps running: the waits are for the page loads.
    model->lastProductID = "watched|Moon Pal";
    model->page = Page::storeHistory();
    // The result is not used, because the two assertions that follow tell which part of the wait
    // did not come true.
    until([this] { return model->storeHistory() && model->storeHistory()->app.id == rival.id; });
    ASSERT_TRUE(model->storeHistory());
    ASSERT_EQ(model->storeHistory()->app.id, rival.id);
    model->readArchiveNow();
    EXPECT_EQ(model->notice.untracked(), Strings::Coherence::archiveBusy("Tides"));
    // The refused request leaves the running reading as it was, still for the Google Play app.
    EXPECT_EQ(model->archiveReading.untracked()->appID, *play.id);

    // Off the store history page when it ends: the page is not loaded again.
    const int64_t shown = model->loadRun();
    model->page = Page::settings();
    until([&] { return model->loadRun() > shown; });
    const int64_t loads = model->loadRun();
    model->stopArchive();
    ASSERT_TRUE(readingEnds());
    settle();
    EXPECT_EQ(model->loadRun(), loads);
    // The outcome is kept although the page is closed; just the reload is left out.
    EXPECT_TRUE(model->archiveOutcome.untracked());
}

TEST_F(ArchiveModel, AnAppStoreAppIsReadUnderItsPageName) {
    // The page name "tides" is not in the stored app but in the path of trackViewUrl, which is why
    // the lookup has to come before the archive is asked.
    transport->script(
        "https://itunes.apple.com/lookup?id=123&country=us",
        {replyWith(R"({"results":[{"trackViewUrl":"https://apps.apple.com/us/app/tides/id123"}]})")});
    const std::vector<std::string> addresses = ListingArchive::addresses(ios, "tides");
    // An empty listing is a valid answer without captures, so both addresses are tried before the
    // status becomes noCaptures.
    transport->script(cdxURL(addresses[0]), {replyWith("[]")});
    transport->script(cdxURL(addresses[1]), {replyWith("[]")});
    // The product stays the same; switching the store moves the page to its App Store app.
    model->store = Store::appStore;
    settle();
    ASSERT_EQ(model->storeHistory()->app.id, ios.id);

    model->readArchiveNow();
    ASSERT_TRUE(readingEnds());
    // The whole list is compared, so the order counts too: the lookup first, then the two
    // addresses as ListingArchive gives them.
    EXPECT_EQ(transport->sentURLs(),
              (std::vector<std::string>{"https://itunes.apple.com/lookup?id=123&country=us",
                                        cdxURL(addresses[0]), cdxURL(addresses[1])}));
    // No capture: a state, and no outcome.
    EXPECT_EQ(archiveState(ios), HistoryStatus::noCaptures());
    EXPECT_FALSE(model->archiveOutcome.untracked());
}

TEST_F(ArchiveModel, AFailedReadingLeavesItsStateAndNoOutcome) {
    struct Case {
        ScriptedReply reply;
        HistoryStatus state;
    };
    // Each failure keeps its own reason: 429 is stored as busy, while 503 keeps its number as
    // server(503). An answer that arrives but is no listing is unreadable.
    const Case cases[] = {
        {replyStatus(429), HistoryStatus::failed("busy")},
        {replyFailure(TransportError::Code::notConnectedToInternet), HistoryStatus::failed("offline")},
        {replyStatus(503), HistoryStatus::failed("server(503)")},
        {replyWith("<html>"), HistoryStatus::failed("unreadable")},
    };
    // The rounds share one app and one database, so they also show that a stored failure does not
    // keep the next reading from starting, and that its reason is replaced.
    for (const Case& c : cases) {
        transport->script(cdxURL(ListingArchive::addresses(play, std::nullopt).front()), {c.reply});
        model->readArchiveNow();
        ASSERT_TRUE(readingEnds());
        EXPECT_EQ(archiveState(play), c.state);
        EXPECT_FALSE(model->archiveOutcome.untracked());
    }
}

TEST_F(ArchiveModel, StopWithoutAReadingDoesNothing) {
    model->stopArchive();
    EXPECT_FALSE(model->archiveReading.untracked());
    // Without the page's data for the app on screen nothing starts.
    model->lastProductID = "watched|Moon Pal";
    model->page = Page::settings();
    settle();
    // A precondition and not the result: with page data loaded, the call below would start a
    // reading.
    ASSERT_FALSE(model->storeHistory());
    model->readArchiveNow();
    EXPECT_FALSE(model->archiveReading.untracked());
    EXPECT_EQ(transport->sends(), 0u);
}

}  // namespace
