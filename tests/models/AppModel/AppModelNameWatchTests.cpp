// The name watch page of the model: its load with the webhook host, and following and dismissing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Database/AlertDismissalStore.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Measurement/NameWatch.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/NameWatchDetail.h"
#include "QuorvelCore/Strings/Today.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/PageReads.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Shared/FollowState.h"
#include "support/AppModelRig.h"
#include "support/MainAwait.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/VirtualClock.h"

using namespace quorvel;
using namespace quorvel::testing;
using namespace std::chrono_literals;

namespace {

// The fixture has one own app, followed in a real database, with its product's today page open.
// Requests go to a scripted transport and the notice's pause runs on a virtual clock, so a test
// seeds rows, opens the name watch page, acts and then settles the main queue before it looks at
// the result.
class NameWatchModel : public ::testing::Test {
  protected:
    // The members are initialised in the order they are declared, and each needs earlier ones: the
    // rig takes the transport, queue and model refer into the rig, the clock takes the queue, and
    // mine is stored through the model. Moving one up would use a member before it exists.
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    LiveAppModelRig rig{transport, nullptr, "keldra-namewatch"};
    MainQueue& queue = rig.queue;
    std::shared_ptr<AppModel>& model = rig.model;
    VirtualClock clock{queue};
    // Seeded rows, trackings and the expected dismissal share this one UTC day.
    Day today = Day::of(now(), Calendar::utc());
    // The upsert returns the app with its database id, which the tests dereference as *mine.id.
    // The app given to it has none yet.
    TrackedApp mine = db().upsert(TrackedApp{std::nullopt, Store::appStore, "111", "Notes", true, {}});

    QuorvelDatabase& db() { return *model->runtime()->db; }

    void SetUp() override {
        // The pause is replaced before a test can show a notice, so that its time passes when the
        // test advances the clock and not in real time.
        model->noticePause = clock.pause();
        model->products = {product("Notes", true, {mine})};
        model->lastProductID = "mine|Notes";
        model->page = Page::today("mine|Notes");
        // The assignments above start loads. They end here, so a test doesn't begin with a read
        // still running.
        settle();
    }

    void settle() { settleOnMain(queue); }

    // Searches of the user's name on which "999" showed up first, and the alert raised about it.
    void seedIntruder() {
        // One French search with "999" in place 1 and the own app "111" in place 2. The country
        // "fr" that the load test expects in its strip comes from the market key "ios:fr".
        std::vector<NameResult> rows = {
            {today, "ios:fr", *mine.id, "Notes", 0, 1, "999", std::nullopt, false},
            {today, "ios:fr", *mine.id, "Notes", 0, 2, "111", std::nullopt, true}};
        NameWatchStore::keepNameSearch(db(), rows, today, "ios:fr", *mine.id, "Notes");
        Alert alert;
        alert.day = today;
        alert.kind = AlertKind::anotherAppOnName;
        // The subject ties the alert to this pair of apps. The dismissal test builds its key from
        // the same call, so the two must stay alike.
        alert.subject = NameWatch::subject(mine, "999");
        alert.message = "Another app on your name";
        alert.createdAt = now();
        AlertStore::raiseOrUpdate(db(), alert);
    }

    // The page's read has ended when this returns. The default is the seeded app; another id opens
    // a page that has no alert.
    void openWatch(const std::string& storeID = "999") {
        model->openNameWatch(storeID);
        settle();
    }
};

TEST_F(NameWatchModel, TheLoadMakesThePageWithTheWebhookHost) {
    seedIntruder();
    // The host has to be stored before the page opens, because the load puts it into the page's
    // told text.
    PreferencesHealthMarks().set(WebhookSettings::encode(WebhookShown{"slack", "hooks.slack.com"}),
                                 WebhookSettings::shownKey);
    // A planted problem under the page's own key: a load that succeeds must remove it.
    model->problems.mutate([](auto& all) { all["nameWatch"] = "an earlier failure"; });
    openWatch();

    const std::optional<NameWatchPage> page = model->nameWatch();
    // The assertion ends the test here if there is no page, before the lines below dereference it.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->detail.storeID, "999");
    ASSERT_EQ(page->strips.size(), 1u);
    EXPECT_EQ(page->strips[0].country, "fr");
    EXPECT_EQ(page->told, Strings::NameWatchDetail::told(false, "hooks.slack.com"));
    EXPECT_FALSE(model->problems.untracked().contains("nameWatch"));
}

TEST_F(NameWatchModel, TheReadIsHandedOutOnlyForThePageOnScreen) {
    seedIntruder();
    openWatch();
    ASSERT_TRUE(model->nameWatch());
    // Another other app's page: the read of "999" is not its own.
    model->page = Page::nameWatch(*mine.id, "555");
    // Nothing has settled since the page changed, so the stored read is still the one of "999". It
    // must be held back at once, not just after the next load.
    EXPECT_FALSE(model->nameWatch());
    // On another page of the same app it still reads.
    model->page = Page::settings();
    EXPECT_TRUE(model->nameWatch());
}

TEST_F(NameWatchModel, AFailedReadRecordsTheProblemAndKeepsTheData) {
    seedIntruder();
    openWatch();
    // This takes the stored read itself rather than nameWatch(), so the comparison below shows
    // that the failed load left it alone.
    const std::optional<NameWatchPage> before = model->pageReads().nameWatchRead.untracked();
    ASSERT_TRUE(before);
    // Without its table the next read fails inside SQLite, while the model keeps what it has
    // already loaded.
    db().write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE name_watch"); });
    // Assigning an equal page still starts a load.
    model->page = Page::nameWatch(*mine.id, "999");  // the same page, read again
    settle();
    EXPECT_EQ(model->pageReads().nameWatchRead.untracked(), before);
    const std::string problem = model->problems.untracked().at("nameWatch");
    // Finding the text from position 0 at position 0 means that the problem starts with it. The
    // details after the prefix are left open.
    EXPECT_EQ(problem.rfind("Couldn’t read: ", 0), 0u) << problem;
}

TEST_F(NameWatchModel, ADismissalHidesTheAlertAndGoesBackWithANotice) {
    seedIntruder();
    openWatch();
    // The alert has to be there first, since a dismissal without one does nothing and the checks
    // below would fail for another reason.
    ASSERT_TRUE(model->nameWatch() && model->nameWatch()->detail.alert);
    model->dismissNameWatch();
    settle();

    // The key is the alert's kind, a space and its subject, and the value is the day of the
    // dismissal.
    EXPECT_EQ(
        AlertDismissalStore::alertDismissals(db()).at("anotherAppOnName " + NameWatch::subject(mine, "999")),
        today);
    EXPECT_EQ(model->page.untracked(), Page::today("mine|Notes"));
    EXPECT_EQ(model->notice.untracked(), "Hidden from To Watch.");
    // The notice stays for 4000 ms: it is still there after 3999 and gone one millisecond later.
    clock.advance(3999ms);
    EXPECT_EQ(model->notice.untracked(), "Hidden from To Watch.");
    clock.advance(1ms);
    EXPECT_FALSE(model->notice.untracked());
}

TEST_F(NameWatchModel, ARefusedDismissalStaysOnThePage) {
    seedIntruder();
    openWatch();
    // Without the table the dismissal can't be stored, while the page and its alert are already
    // loaded.
    db().write([](SQLiteConnection& connection) { connection.executeScript("DROP TABLE alert_dismissal"); });
    model->dismissNameWatch();
    settle();
    // Going back and the notice both belong to a dismissal that was saved. When the save fails the
    // page stays open and the failure says why.
    EXPECT_EQ(model->page.untracked(), Page::nameWatch(*mine.id, "999"));
    ASSERT_TRUE(model->failure.untracked());
    EXPECT_EQ(model->failure.untracked()->rfind("Couldn’t save: ", 0), 0u) << *model->failure.untracked();
    EXPECT_FALSE(model->notice.untracked());
}

TEST_F(NameWatchModel, ActionsThatDoNothing) {
    // A page without an alert: no dismissal.
    openWatch("777");
    // An app without any rows or alert still gets a page, so what stops the dismissal is the
    // missing alert and not a missing page.
    ASSERT_TRUE(model->nameWatch());
    model->dismissNameWatch();
    settle();
    EXPECT_TRUE(AlertDismissalStore::alertDismissals(db()).empty());
    EXPECT_EQ(model->page.untracked(), Page::nameWatch(*mine.id, "777"));

    // Another page: neither action starts anything.
    model->page = Page::settings();
    settle();
    model->followNameWatch();
    model->dismissNameWatch();
    settle();
    // Following has to look the app up in the store, so an empty list of requests shows that it
    // never started.
    EXPECT_TRUE(transport->sent().empty());
    EXPECT_TRUE(model->followsInFlight.untracked().empty());
    EXPECT_FALSE(model->failure.untracked());
}

TEST_F(NameWatchModel, FollowingWithoutCountriesLooksTheAppUpInTheUnitedStates) {
    // The own app's one search is in France, but it has no results yet, so the page lists no
    // countries. The lookup then asks for "us" and doesn't take "fr" from this phrase.
    const Phrase phrase = db().addPhrase(*db().addConcept("notes").id, Market::appStore("fr", "fr"), "notes");
    db().track(*mine.id, *phrase.id, today);
    // The trackId is the id of the open page, and the trackName is the name that the notice shows
    // at the end.
    transport->script("itunes.apple.com",
                      {replyWith(R"({"resultCount":1,"results":[{"trackId":999,"trackName":"Other Notes",)"
                                 R"("kind":"software"}]})")});
    openWatch();
    ASSERT_TRUE(model->nameWatch());
    ASSERT_TRUE(model->nameWatch()->detail.countries.empty());
    model->followNameWatch();
    settle();

    // The store's lookups; the connectivity probe asked beside the first is none of them.
    std::vector<HTTPRequest> lookups = transport->sent();
    std::erase_if(lookups, [](const HTTPRequest& request) { return request.host() != "itunes.apple.com"; });
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_NE(lookups[0].url.find("country=us"), std::string::npos) << lookups[0].url;
    const std::optional<TrackedApp> followed =
        AppModel::existing(AppReference::appStore("999"), Store::appStore, db());
    ASSERT_TRUE(followed);
    // The app is followed as somebody else's, not as one of the user's own.
    EXPECT_FALSE(followed->isMine);
    EXPECT_EQ(db().trackings(*followed->id).size(), 1u);  // the user's one search, shared
    // The key joins the store's prefix and the app's id. It moves to followedNow, and nothing is
    // left in flight.
    EXPECT_TRUE(model->followedNow.untracked().contains("ios:999"));
    EXPECT_TRUE(model->followsInFlight.untracked().empty());
    EXPECT_EQ(model->notice.untracked(), Strings::Today::followed("Other Notes", 1));
    // The state is kept by store: the App Store lists the new app as added and the iPad doesn't.
    EXPECT_TRUE(model->followState(Store::appStore).added.contains("999"));
    EXPECT_TRUE(model->followState(Store::iPad).added.empty());
}

}  // namespace
