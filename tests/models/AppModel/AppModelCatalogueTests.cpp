// The apps page's developer catalogue in the model: which own apps and stored keys the reading starts
// from, the chooser's state afterwards, and adding the ticked apps.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/AppStore/ITunesLookup.h"
#include "QuorvelCore/Catalogue/DeveloperCatalogue.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/DeveloperAccounts/ASCAccounts.h"
#include "QuorvelCore/GooglePlay/PlayDetails.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Records/Common/StoreHosts.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/Icons/IconCache.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Shared/CatalogueModel.h"
#include "support/AccountRigs.h"
#include "support/AppModelRig.h"
#include "support/FileText.h"
#include "support/Fixtures.h"
#include "support/MainAwait.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/TestKeys.h"
#include "support/Values.h"
#include "support/WaitLimit.h"

namespace AppModelCatalogueTests {

using namespace quorvel;
using namespace quorvel::testing;
using namespace std::chrono_literals;

using Outcome = AppModel::Outcome;
using State = CatalogueModel::State;

// Handed to makeAppModel as the opener of the runtime. The throw leaves that model without a
// database; the text thrown here is not what the test expects to read back, which is "Database
// unavailable.".
Runtime noDatabase() {
    throw std::runtime_error("disk I/O error");
}

// Loaded once at program start and used as the answer to the developer request. The tests rely on
// it giving one list of three apps.
const std::string developerLookup = fixtures::handMade("catalogue", "developer-lookup.json");

// Gives each test a fresh data folder, model and transport. The tests write apps to the database,
// call refresh() so that the model sees them, script the store's answers, and then drive the
// model's tasks on the main queue.
class AppModelCatalogue : public ::testing::Test {
  protected:
    std::shared_ptr<VirtualSleeper> clock =
        std::make_shared<VirtualSleeper>(testvalues::at("2026-12-19 09:00:00.000"));
    // Every transport of the runtime, the catalogue's own included; unscripted addresses answer 404.
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    // Declared after the clock and the transport because members are initialised in order and the
    // rig takes both. The two references below point into it.
    LiveAppModelRig rig{transport, clock, "keldra-catalogue"};
    MainQueue& queue = rig.queue;
    std::shared_ptr<AppModel>& model = rig.model;
    // Guards sent: the hook in SetUp may run on a sending thread while a test reads the list.
    std::mutex mutex;
    // Each request sent, and whether it was sent for a person who waits.
    std::vector<std::pair<std::string, bool>> sent;

    void SetUp() override {
        // The interactive mark is read inside the hook, at the moment of sending, so the value
        // kept is the one in force for that very request.
        transport->onSend = [this](const HTTPRequest& request) {
            std::lock_guard lock(mutex);
            sent.emplace_back(request.url, Fetcher::interactive.get());
        };
    }

    // Dereferences the open runtime, so it is of use for the rig's model but not for one made with
    // noDatabase.
    QuorvelDatabase& db() { return *model->runtime()->db; }
    // Writes straight to the database; the model knows nothing of the app until refresh() has run.
    // The returned record carries the id the database gave it.
    TrackedApp saved(Store store, const std::string& storeID, bool isMine) {
        return db().upsert(TrackedApp{std::nullopt, store, storeID, "Tide " + storeID, isMine, {}});
    }
    // An ASSERT in a helper leaves the helper, not the test, so a failed refresh is recorded and
    // the test still runs on.
    void refresh() { ASSERT_TRUE(awaitOnMain(queue, model->refresh())); }

    // Reads into a new chooser with nothing preset. Leaving yourApps out makes the model use its
    // own followed apps, while an empty vector says that there are none; the two are not the same.
    std::shared_ptr<CatalogueModel> read(AppModel& on,
                                         std::optional<std::vector<TrackedApp>> yourApps = std::nullopt) {
        auto catalogue =
            std::make_shared<CatalogueModel>(std::set<std::string>{}, false, std::set<std::string>{});
        EXPECT_TRUE(awaitOnMain(queue, on.readCatalogue(catalogue, std::move(yourApps))));
        return catalogue;
    }
    // Runs the task to its end and hands back its outcome. awaitOnMain is used for tasks without a
    // value, so a small coroutine stores the value in result, and the queue is served until it is
    // there. If that takes too long, the placeholder outcome matches none of the expected ones.
    Outcome add(AppModel& on, std::vector<CatalogueApp> apps) {
        std::optional<Outcome> result;
        // The lambda captures nothing. The task is a by-value parameter, so the coroutine's own
        // frame owns it while it waits.
        auto wrapper = [](MainTask<Outcome> inner, std::optional<Outcome>& out) -> MainTask<void> {
            out = co_await std::move(inner);
        };
        startOnMain(queue, wrapper(on.addCatalogue(std::move(apps)), result));
        EXPECT_TRUE(queue.runUntil([&] { return result.has_value(); }, waitLimit));
        return result.value_or(Outcome{"(never answered)", false});
    }
    // Returns a copy made under the lock, so that a test can filter or walk it while background
    // requests still add to sent.
    std::vector<std::pair<std::string, bool>> requests() {
        std::lock_guard lock(mutex);
        return sent;
    }
    // The App Store developer page of app 1111111111, in the United States.
    void scriptAppleDeveloper() {
        // The path has two steps: the lookup of app 1111111111 names artist 284417353, and that id
        // forms the address of the developer request scripted next. Without either script the
        // address would answer 404.
        transport->script(
            ITunesLookup::request({"1111111111"}, "us").url,
            {replyWith(R"({"resultCount":1,"results":[{"wrapperType":"software","kind":"software",)"
                       R"("trackId":1111111111,"trackName":"Tide Pro","artistId":284417353,)"
                       R"("artistName":"Tide Works Ltd"}]})")});
        transport->script(DeveloperCatalogue::appleRequest("284417353", "us").url,
                          {replyWith(developerLookup)});
    }
};

TEST_F(AppModelCatalogue, WithoutADatabaseNothingIsReadOrAdded) {
    // A second model on the rig's queue. The rig's own database stays open, so the failure belongs
    // to this model alone.
    const std::shared_ptr<AppModel> closed = makeAppModel(queue, noDatabase);
    const std::shared_ptr<CatalogueModel> catalogue = read(*closed, std::vector<TrackedApp>{});
    EXPECT_EQ(catalogue->state.untracked(), State::nothing);
    EXPECT_TRUE(catalogue->lists.untracked().empty());
    // A valid app is passed on purpose: the refusal comes from the missing database and not from
    // an empty choice, which has a message of its own.
    EXPECT_EQ(add(*closed, {CatalogueApp{Store::appStore, "1", "Tide"}}),
              (Outcome{"Database unavailable.", false}));
    EXPECT_TRUE(requests().empty());
}

TEST_F(AppModelCatalogue, NoOwnAppAndNoStoreAccountReadsNothing) {
    saved(Store::appStore, "1111111111", false);  // a competitor's: not the user's developer
    refresh();
    const std::shared_ptr<CatalogueModel> catalogue = read(*model);
    // The database does hold an app, so this state comes from isMine being false and not from an
    // empty table.
    EXPECT_EQ(catalogue->state.untracked(), State::nothing);
    EXPECT_TRUE(catalogue->lists.untracked().empty());
    EXPECT_TRUE(requests().empty());
}

TEST_F(AppModelCatalogue, TheOwnFollowedAppsLeadToTheirDeveloperPagesForAWaitingPerson) {
    // Were this app followed to its developer too, its lookup would be a third request and break
    // the count of two below.
    saved(Store::appStore, "9999", false);
    saved(Store::appStore, "1111111111", true);
    refresh();
    scriptAppleDeveloper();
    const std::shared_ptr<CatalogueModel> catalogue = read(*model);
    EXPECT_EQ(catalogue->state.untracked(), State::read);
    ASSERT_EQ(catalogue->lists.untracked().size(), 1u);
    EXPECT_EQ(catalogue->lists.untracked()[0].source,
              CatalogueList::Source::developerPage("Tide Works", true));
    EXPECT_EQ(catalogue->lists.untracked()[0].apps.size(), 3u);
    // The pictures are fetched afterwards, in the background (next test).
    std::vector<std::pair<std::string, bool>> asked = requests();
    // The pictures are asked for in the background and may or may not have been sent by now.
    // Dropping them keeps the count independent of that timing.
    std::erase_if(asked, [](const auto& request) {
        return request.first.find(".mzstatic.com/image/") != std::string::npos;
    });
    // The app lookup and the developer page, the two addresses scripted above.
    ASSERT_EQ(asked.size(), 2u);
    for (const auto& [url, interactive] : asked)
        EXPECT_TRUE(interactive) << url;
    // Outside the reading nothing is marked.
    EXPECT_FALSE(Fetcher::interactive.get());
}

// The sheet shows no picture from the network: the lists' pictures go into the icon cache, and the
// icons' version grows once they are there, so that the page asks for them again.
TEST_F(AppModelCatalogue, TheListsPicturesAreFetchedIntoTheIconCache) {
    saved(Store::appStore, "1111111111", true);
    refresh();
    scriptAppleDeveloper();
    transport->script(
        "https://is1-ssl.mzstatic.com/image/thumb/Purple/aa/bb/source/128x128bb.png",
        {replyWith(fixtures::handMade("images", "icon-16x16.png"), {{"Content-Type", "image/png"}})});
    // Taken before the reading, because the version may grow at any moment after it.
    const int64_t before = model->iconsVersion.untracked();
    const std::shared_ptr<CatalogueModel> catalogue = read(*model);
    ASSERT_EQ(catalogue->state.untracked(), State::read);
    // The end of the reading does not mean that the pictures are there, so the queue is served
    // until the version has moved.
    ASSERT_TRUE(queue.runUntil([&] { return model->iconsVersion.untracked() > before; }, waitLimit));
    const IconCache cache = *model->icons();
    EXPECT_TRUE(cache.has(Store::appStore, "1111111111"));
    EXPECT_FALSE(cache.has(Store::mac, "2222222222"));  // its address answered 404: the letter tile stays
    // The cached file holds the bytes of the answer unchanged.
    EXPECT_EQ(fixtures::handMade("images", "icon-16x16.png"),
              testfiles::text(cache.file(Store::appStore, "1111111111")));
    // An address off the stores' image hosts is never asked for.
    for (const auto& [url, interactive] : requests())
        EXPECT_EQ(url.find("example.com"), std::string::npos) << url;
}

TEST_F(AppModelCatalogue, GivenAppsAreReadInsteadOfTheFollowedOnes) {
    saved(Store::appStore, "1111111111", true);
    refresh();
    // The followed app is in the database and refreshed, yet the empty list given here wins, and
    // no request goes out.
    EXPECT_EQ(read(*model, std::vector<TrackedApp>{})->state.untracked(), State::nothing);
    EXPECT_TRUE(requests().empty());
    scriptAppleDeveloper();
    // Without a database id and never saved: the given records are enough for a reading. Its store
    // id is the scripted one, so the same lookup answers for a Mac app.
    const TrackedApp elsewhere{std::nullopt, Store::mac, "1111111111", "Tide", true, {}};
    EXPECT_EQ(read(*model, std::vector<TrackedApp>{elsewhere})->state.untracked(), State::read);
}

TEST_F(AppModelCatalogue, StoredAccountsComeFromTheSecretStoreAndAnUnreadableOneCountsAsNone) {
    // With no usable service account, this followed app is what leads to the developer page on
    // Google Play, which the second case needs.
    saved(Store::googlePlay, "com.tide.app0", true);
    refresh();
    const ASCCredentials key{"issuer", "KEY1", p256KeyPEM()};
    // Saved through a store object of the test's own. The model is not told, so it has to find the
    // key in the secret store when it reads.
    ASCAccounts(std::make_shared<KeychainStore>()).save(key);
    transport->script(std::string(StoreHosts::appStoreConnectAPI),
                      {replyWith(R"({"data":[{"type":"apps","id":"1","attributes":{"name":"Tide"}}]})")});
    transport->script(std::string(StoreHosts::googleOAuthToken),
                      {replyWith(R"({"access_token":"token-1"})")});
    transport->script(std::string(StoreHosts::googlePlayReporting),
                      {replyWith(R"({"apps":[{"packageName":"com.tide.paid","displayName":"Tide Paid"}]})")});
    transport->script(PlayDetails::request("com.tide.app0", "en", "us").url,
                      {replyWith(R"(<a href="/store/apps/dev?id=77">Tide Works</a>)")});
    transport->script(DeveloperCatalogue::playRequest(
                          "https://play.google.com/store/apps/developer?id=Tide+Works", "us", "en")
                          .url,
                      {replyWith(R"(<a href="/store/apps/details?id=com.tide.app0"><span>Tide</span></a>)")});

    // The cases run in order on one secret store. The second writes plain text under the same
    // account name and so replaces the valid service account of the first.
    struct Case {
        const char* what;
        std::function<void()> store;
        CatalogueList::Source playSource;
    } cases[] = {
        {"a service account",
         [] {
             PlayServiceAccount{"reader@example.iam.gserviceaccount.com", testkeys::rsaKeyPEM()}.save(
                 PlayServiceAccount::account);
         },
         CatalogueList::Source::account()},
        {"an unreadable one", [] { KeychainStore().set("not a key file", PlayServiceAccount::account); },
         CatalogueList::Source::developerPage("Tide Works", true)},
    };
    for (const Case& test : cases) {
        test.store();
        const std::shared_ptr<CatalogueModel> catalogue = read(*model);
        EXPECT_EQ(catalogue->state.untracked(), State::read) << test.what;
        // A reference into the chooser, which the local shared pointer keeps alive for the rest of
        // the pass.
        const std::vector<CatalogueList>& lists = catalogue->lists.untracked();
        ASSERT_EQ(lists.size(), 2u) << test.what;
        EXPECT_EQ(lists[0].source, CatalogueList::Source::account()) << test.what;
        // The last field is true for the app from the account. The adding test below shows its
        // effect: such an app is recorded as unreleased.
        EXPECT_EQ(lists[0].apps,
                  (std::vector<CatalogueApp>{CatalogueApp{Store::appStore, "1", "Tide", std::nullopt, true}}))
            << test.what;
        // The App Store Connect list is the same in both cases; only the source of the Google Play
        // list changes, from the account to the developer page.
        EXPECT_EQ(lists[1].source, test.playSource) << test.what;
    }
}

TEST_F(AppModelCatalogue, AddingTheTickedAppsMakesThemTheUsersOwnAndRefreshes) {
    // The cases share one database, so the apps add up: 0 after the empty choice, then 1, then 4.
    struct Case {
        std::vector<CatalogueApp> apps;
        Outcome outcome;
    } cases[] = {
        {{}, {"Tick the apps to add.", false}},
        {{CatalogueApp{Store::googlePlay, "com.tide.one", "One"}},
         {"1 app added: its keywords are set up from its own page.", true}},
        {{CatalogueApp{Store::appStore, "11", "Eleven"}, CatalogueApp{Store::mac, "12", "Twelve"},
          CatalogueApp{Store::appStore, "13", "Thirteen", std::nullopt, true}},
         {"3 apps added: each one's keywords are set up from its own page.", true}},
    };
    size_t followed = 0;
    for (const Case& test : cases) {
        EXPECT_EQ(add(*model, test.apps), test.outcome) << test.apps.size();
        // A refused choice adds nothing to the expected total, so the empty first case must leave
        // both counts at 0.
        followed += test.outcome.succeeded ? test.apps.size() : 0;
        EXPECT_EQ(db().apps().size(), followed);
        EXPECT_EQ(model->allApps().size(), followed) << "the model is refreshed";
    }
    // A CatalogueApp does not say whose it is; adding it is what marks the app as the user's.
    for (const TrackedApp& app : model->allApps())
        EXPECT_TRUE(app.isMine) << app.storeID;
    // Of the four apps only "13" was given with its last field true, hence a set of one.
    const std::set<int64_t> unreleased = StoreAppStore::unreleasedApps(db());
    ASSERT_EQ(unreleased.size(), 1u);
    // The app added last comes last, which makes back() the record of "13" for the check of its
    // id.
    EXPECT_EQ(db().apps().back().storeID, "13");
    EXPECT_TRUE(unreleased.contains(*db().apps().back().id));
}

TEST_F(AppModelCatalogue, AFailedAddSaysWhyAndLeavesTheModelAsItWas) {
    // The trigger makes each insert into the app table fail while the rest of the database goes on
    // working, so the error arises in the middle of adding.
    db().write([](SQLiteConnection& connection) {
        connection.executeScript(
            "CREATE TRIGGER refuse BEFORE INSERT ON app BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    const Outcome outcome = add(*model, {CatalogueApp{Store::appStore, "11", "Eleven"}});
    EXPECT_FALSE(outcome.succeeded);
    // With an empty reason addFailed gives the fixed opening of the message. The real one must
    // start with it and be longer, which shows that a reason follows without fixing its wording.
    EXPECT_TRUE(outcome.message.starts_with(Strings::Notice::addFailed(""))) << outcome.message;
    EXPECT_GT(outcome.message.size(), Strings::Notice::addFailed("").size()) << outcome.message;
    EXPECT_TRUE(model->allApps().empty());
}

}  // namespace AppModelCatalogueTests
