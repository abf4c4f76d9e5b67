// The settings model over a real secret store folder and a real database, its connection tests
// against servers on 127.0.0.1, and the presenter's sections built from it.
#include <gtest/gtest.h>

#include <httplib.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>

#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsCredentials.h"
#include "QuorvelCore/GooglePlay/PlayServiceAccount.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Strings/Connect.h"
#include "QuorvelCore/Strings/Connections.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Guide.h"
#include "QuorvelCore/Strings/KeyFiles.h"
#include "QuorvelCore/Strings/Notes.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/PlayConsole.h"
#include "QuorvelCore/Strings/Settings.h"
#include "QuorvelCore/Strings/StoreHistory.h"
#include "QuorvelCore/Strings/Webhook.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/Settings/SettingsKeys.h"
#include "QuorvelModels/Settings/SettingsPresenter.h"
#include "support/AccountRigs.h"
#include "support/CapturedStream.h"
#include "support/KeychainHomes.h"
#include "support/LocalHTTPServer.h"
#include "support/LoopbackTransport.h"
#include "support/MainAwait.h"
#include "support/MainThreadStatements.h"
#include "support/MemoryHealthMarks.h"
#include "support/TestKeys.h"
#include "support/UnreadablePreferences.h"
#include "support/WaitLimit.h"

using namespace quorvel;
using quorvel::testing::LocalHTTPServer;
using quorvel::testing::LoopbackTransport;

namespace {

// A server that answers App Store Connect's app list and the webhook's posts, and can hold its
// answers until the test lets them go.
struct Services {
    std::mutex mutex;
    std::condition_variable released;
    bool holding = false;
    int asked = 0;
    std::string apps = R"({"data":[{"id":"111","type":"apps","attributes":{"name":"Alpha"}}]})";
    // The answer to the second request, when set.
    std::optional<std::string> secondApps;
    int hookStatus = 200;
    // Told of each request for the app list, from the server's thread.
    std::function<void()> onAsked;
    std::vector<std::string> hookBodies;

    LocalHTTPServer server{[this](httplib::Server& routes, LocalHTTPServer&) {
        routes.Get("/v1/apps", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            const int mine = ++asked;
            if (onAsked)
                onAsked();
            released.wait(lock, [this] { return !holding; });
            response.set_content(mine == 2 && secondApps ? *secondApps : apps, "application/json");
        });
        routes.Post(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            hookBodies.push_back(request.body);
            response.status = hookStatus;
        });
    }};

    void hold() {
        std::lock_guard lock(mutex);
        holding = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            holding = false;
        }
        released.notify_all();
    }
    int askedCount() {
        std::lock_guard lock(mutex);
        return asked;
    }
};

// A secret store in memory whose writes wait while it is held; a write that begins tells the main
// queue, so a test serving it sees the save under way.
class HeldSecretStore final : public SecretStore {
  public:
    explicit HeldSecretStore(MainQueue& queue) : queue_(queue) {}

    std::vector<std::string> accounts() const override { return inner_.accounts(); }
    std::optional<std::string> get(std::string_view account) const override { return inner_.get(account); }
    void set(std::string_view data, std::string_view account) override {
        {
            std::unique_lock lock(mutex_);
            writing_ = true;
            queue_.post([] {});
            released_.wait(lock, [this] { return !holding_; });
        }
        inner_.set(data, account);
    }
    void remove(std::string_view account) override { inner_.remove(account); }

    bool writing() const {
        std::lock_guard lock(mutex_);
        return writing_;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            holding_ = false;
        }
        released_.notify_all();
    }
    // Lets the writes go and ends the work at the end of a test, whatever it asserted.
    struct Release {
        HeldSecretStore& store;
        MainQueue& queue;
        ~Release() {
            store.release();
            quorvel::testing::settleOnMain(queue);
        }
    };

  private:
    MainQueue& queue_;
    quorvel::testing::KeyringInMemory inner_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool holding_ = true;
    bool writing_ = false;
};

class SettingsKeysTest : public quorvel::testing::KeychainHomes {
  protected:
    ~SettingsKeysTest() override {
        services.release();
        quorvel::testing::settleOnMain(queue);
    }

    SettingsKeys::Services services_() {
        SettingsKeys::Services made;
        made.secrets = std::make_shared<KeychainStore>();
        made.marks = std::make_shared<PreferencesHealthMarks>();
        made.transport = [this](double, double) -> std::shared_ptr<HTTPTransport> {
            return std::make_shared<LoopbackTransport>(services.server);
        };
        made.copy = [this](std::string text) { copied.push_back(std::move(text)); };
        return made;
    }
    std::shared_ptr<SettingsKeys> make() { return std::make_shared<SettingsKeys>(queue, services_()); }
    std::shared_ptr<QuorvelDatabase> database() {
        if (!runtime)
            runtime = Runtime::live(DataPaths{root() / "folder", root() / "logs"}, Calendar::utc(), 1);
        return runtime->db;
    }
    void serve() { quorvel::testing::settleOnMain(queue); }
    // Every file under the homes, read whole, joined.
    std::string everything() {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root()))
            if (entry.is_regular_file())
                all += contentsOf(entry.path());
        return all;
    }
    void saveKey(SettingsKeys& keys, const std::string& keyID) {
        keys.saveKey("issuer-1", keyID, quorvel::testing::p256KeyPEM());
        ASSERT_FALSE(keys.storesOutcome.get()) << keys.storesOutcome.get()->message;
    }

    // Made before the database, and checked once everything else has gone.
    quorvel::testing::MainThreadFree mainThreadFree;
    Services services;
    MainQueue queue;
    std::vector<std::string> copied;
    std::optional<Runtime> runtime;
};

TEST_F(SettingsKeysTest, AFreshModelShowsTheStandardTimeTheSwitchOnAndNothingConnected) {
    const auto keys = make();
    EXPECT_EQ(keys->hour.get(), 9);
    EXPECT_EQ(keys->minute.get(), 7);
    EXPECT_FALSE(keys->applying.get());
    EXPECT_FALSE(keys->scheduleOutcome.get());
    EXPECT_TRUE(keys->backupOn.get());
    EXPECT_FALSE(keys->adsSaved.get());
    EXPECT_FALSE(keys->playSaved.get());
    EXPECT_TRUE(keys->keys.get().empty());
    EXPECT_FALSE(keys->shown.get());
}

TEST_F(SettingsKeysTest, StepsAreClampedEachPartOnItsOwn) {
    struct Case {
        int64_t hour, minute, byHour, byMinute, wantHour, wantMinute;
    };
    for (const Case& each : std::vector<Case>{{23, 7, 1, 0, 23, 7},
                                              {0, 7, -1, 0, 0, 7},
                                              {9, 59, 0, 1, 9, 59},
                                              {9, 3, 0, -5, 9, 0},
                                              {9, 7, 30, 90, 23, 59},
                                              {9, 7, 0, 0, 9, 7}}) {
        const auto keys = make();
        keys->hour = each.hour;
        keys->minute = each.minute;
        keys->step(each.byHour, each.byMinute);
        EXPECT_EQ(keys->hour.get(), each.wantHour) << each.byHour;
        EXPECT_EQ(keys->minute.get(), each.wantMinute) << each.byMinute;
    }
    const auto keys = make();
    keys->hour = 23;
    EXPECT_THROW(keys->step(std::numeric_limits<int64_t>::max(), 0), std::out_of_range);
    EXPECT_EQ(keys->hour.get(), 23);
    int notified = 0;
    Observation::track([&] { SettingsPresenter::hourText(keys->hour.get()); }, [&] { ++notified; });
    keys->step(0, 0);
    EXPECT_EQ(notified, 0);
}

TEST_F(SettingsKeysTest, AppleAdsPairSaveAndDeleteKeepTheSecretOnlyInTheStore) {
    const auto keys = make();
    keys->makeKeyPair();
    const AppleAdsKeyPair first = *keys->keyPair.get();
    keys->makeKeyPair();
    EXPECT_NE(keys->keyPair.get()->privatePEM, first.privatePEM);
    SettingsPresenter::AppleAds section = SettingsPresenter::appleAds(*keys);
    ASSERT_TRUE(section.form);
    EXPECT_EQ(section.form->publicKey, keys->keyPair.get()->publicPEM);
    EXPECT_EQ(section.form->keyPairNote, Strings::Guide::keyPairNote());

    keys->copyPublicKey();
    EXPECT_EQ(copied, std::vector<std::string>{keys->keyPair.get()->publicPEM});
    EXPECT_EQ(keys->adsOutcome.get()->message, Strings::Guide::publicKeyCopied());

    const std::string privateKey = keys->keyPair.get()->privatePEM;
    keys->saveAds("  SEARCHADS.1 \n", "SEARCHADS.2", " KEY ", "\n" + privateKey + "  ");
    EXPECT_TRUE(keys->adsSaved.get());
    EXPECT_FALSE(keys->keyPair.get());
    const auto stored = AppleAdsCredentials::load(AppleAdsCredentials::account);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->clientID, "SEARCHADS.1");
    EXPECT_EQ(stored->keyID, "KEY");
    EXPECT_EQ(stored->privateKeyPEM, privateKey.substr(0, privateKey.find_last_not_of("\n ") + 1));
    section = SettingsPresenter::appleAds(*keys);
    EXPECT_FALSE(section.form);
    EXPECT_EQ(section.saved, Strings::Settings::keysSaved());
    const std::string body = privateKey.substr(privateKey.find('\n') + 1, 40);
    EXPECT_EQ(JSON(section).dump().find(body), std::string::npos);
    EXPECT_EQ(everything().find(body), std::string::npos) << "the key lies in a file unsealed";

    keys->deleteAds();
    EXPECT_FALSE(keys->adsSaved.get());
    EXPECT_FALSE(keys->adsOutcome.get());
    section = SettingsPresenter::appleAds(*keys);
    ASSERT_TRUE(section.form);
    EXPECT_FALSE(section.form->publicKey);
}

TEST_F(SettingsKeysTest, ASaveThatStoresNothingNeverSaysSaved) {
    const auto keys = make();
    keys->saveAds("SEARCHADS.1", " ", "KEY", quorvel::testing::p256KeyPEM());
    EXPECT_EQ(keys->adsOutcome.get(), (SettingsKeys::Outcome{Strings::KeyFiles::adsIncomplete(), false}));
    keys->saveAds("SEARCHADS.1", "SEARCHADS.2", "KEY", "-----BEGIN EC PRIVATE KEY-----\ncut");
    EXPECT_EQ(keys->adsOutcome.get(), (SettingsKeys::Outcome{Strings::KeyFiles::adsUnreadableKey(), false}));
    keys->saveAds("SEARCHADS.1", "SEARCHADS.2\u202E", "KEY", quorvel::testing::p256KeyPEM());
    EXPECT_EQ(keys->adsOutcome.get(),
              (SettingsKeys::Outcome{Strings::Notice::saveFailed(Strings::Notes::hiddenCharacter()), false}));
    EXPECT_FALSE(keys->adsSaved.get());
    EXPECT_FALSE(KeychainStore().get(AppleAdsCredentials::account));
    // The key file cannot be made where a folder stands.
    std::filesystem::create_directories(keyFile());
    keys->saveAds("a", "b", "c", quorvel::testing::p256KeyPEM());
    ASSERT_TRUE(keys->adsOutcome.get());
    EXPECT_FALSE(keys->adsOutcome.get()->succeeded);
    EXPECT_FALSE(keys->adsSaved.get());
    keys->saveKey("issuer", "KEY1", quorvel::testing::p256KeyPEM());
    ASSERT_TRUE(keys->storesOutcome.get());
    EXPECT_FALSE(keys->storesOutcome.get()->succeeded);
    EXPECT_TRUE(keys->keys.get().empty());
    // Without a database the bucket has nowhere to go.
    keys->saveBucket("gs://pubsite_prod_123", nullptr);
    EXPECT_EQ(keys->storesOutcome.get(),
              (SettingsKeys::Outcome{Strings::Notice::saveFailed(Strings::Notice::noDatabase()), false}));
    EXPECT_EQ(keys->bucket.get(), "");
}

namespace SettingsKeysTests {

// A secret store that fails as no store of ours does: a bug, or a library's exception.
class BrokenSecretStore final : public SecretStore {
  public:
    std::vector<std::string> accounts() const override { return {}; }
    std::optional<std::string> get(std::string_view) const override { return std::nullopt; }
    void set(std::string_view, std::string_view) override { throw std::logic_error("a bug in the store"); }
    void remove(std::string_view) override { throw std::logic_error("a bug in the store"); }
};

}  // namespace SettingsKeysTests

TEST_F(SettingsKeysTest, ASecretStoreFailureOfNoKnownKindShowsTheGenericTextAndLogsWhereItHappened) {
    SettingsKeys::Services broken = services_();
    broken.secrets = std::make_shared<SettingsKeysTests::BrokenSecretStore>();
    const auto held = std::make_shared<SettingsKeys>(queue, std::move(broken));
    SettingsKeys& keys = *held;
    const JSON playFile = {{"type", "service_account"},
                           {"client_email", "keldra@p.iam.gserviceaccount.com"},
                           {"private_key", quorvel::testkeys::rsaKeyPEM()}};
    struct Case {
        std::string where;
        std::function<void()> act;
        std::function<std::optional<SettingsKeys::Outcome>()> outcome;
        std::string shown;
    };
    const std::string unexpected = Strings::Errors::unexpected();
    const auto ads = [&] { return keys.adsOutcome.get(); };
    const auto stores = [&] { return keys.storesOutcome.get(); };
    const std::vector<Case> cases = {
        {"saving the Apple Ads keys",
         [&] { keys.saveAds("SEARCHADS.1", "SEARCHADS.2", "KEY", quorvel::testing::p256KeyPEM()); }, ads,
         Strings::Notice::saveFailed(unexpected)},
        {"removing the Apple Ads keys", [&] { keys.deleteAds(); }, ads,
         Strings::Notice::removeFailed("Apple Ads", unexpected)},
        {"saving the Google Play service account", [&] { keys.savePlay(playFile.dump()); }, stores,
         Strings::Notice::saveFailed(unexpected)},
        {"removing the Google Play service account", [&] { keys.deletePlay(); }, stores,
         Strings::Notice::removeFailed("Google Play", unexpected)},
    };
    for (const Case& each : cases) {
        CapturedStream captured(STDERR_FILENO);
        each.act();
        const std::string logged = captured.text();
        EXPECT_EQ(each.outcome(), (SettingsKeys::Outcome{each.shown, false})) << each.where;
        EXPECT_NE(logged.find(each.where + ": unexpected error (std::logic_error: a bug in the store)"),
                  std::string::npos)
            << each.where << ": " << logged;
    }
}

TEST_F(SettingsKeysTest, AppStoreConnectKeysAreSavedReplacedAndRefused) {
    const auto keys = make();
    keys->saveKey("issuer", " KEY1 ", quorvel::testing::p256KeyPEM());
    ASSERT_EQ(keys->keys.get().size(), 1u);
    EXPECT_EQ(keys->keys.get()[0].name, "appstoreconnect:KEY1");
    keys->addingKey = true;
    saveKey(*keys, "KEY1");
    EXPECT_EQ(keys->keys.get().size(), 1u);
    EXPECT_FALSE(keys->addingKey.get());

    keys->saveKey(" ", "KEY2", quorvel::testing::p256KeyPEM());
    EXPECT_EQ(keys->storesOutcome.get()->message, Strings::Connect::badCredentials());
    keys->saveKey("issuer", "KEY2", "not a key");
    EXPECT_EQ(keys->storesOutcome.get()->message, Strings::Connect::unreadableKey());
    // Ids shown in the list and sent in every token are visible text.
    keys->saveKey("issuer", "KEY2\u202E", quorvel::testing::p256KeyPEM());
    EXPECT_EQ(keys->storesOutcome.get()->message,
              Strings::Notice::saveFailed(Strings::Notes::hiddenCharacter()));
    keys->saveKey("iss\u200Buer", "KEY2", quorvel::testing::p256KeyPEM());
    EXPECT_FALSE(keys->storesOutcome.get()->succeeded);
    EXPECT_EQ(keys->keys.get().size(), 1u);

    SettingsPresenter::Stores section = SettingsPresenter::stores(*keys);
    EXPECT_EQ(section.ascTitle, Strings::Connections::appStoreConnectKey());
    EXPECT_FALSE(section.form);
    EXPECT_TRUE(section.addAnother);
    saveKey(*keys, "KEY2");
    section = SettingsPresenter::stores(*keys);
    EXPECT_EQ(section.ascTitle, Strings::Connections::appStoreConnectKeys());
    EXPECT_EQ(section.keys[0].label, Strings::Connections::keyRow("KEY1"));
    EXPECT_TRUE(section.keys[0].mono);
}

TEST_F(SettingsKeysTest, ATestSaysWhatTheKeySeesAndRemembersItsApps) {
    const auto db = database();
    const auto keys = make();
    saveKey(*keys, "KEY1");
    services.apps =
        R"({"data":[{"id":"3","attributes":{"name":"Gamma"}},{"id":"1","attributes":{"name":"Alpha"}},)"
        R"({"id":"2","attributes":{"name":"Beta"}}]})";
    keys->test(keys->keys.get()[0], db);
    EXPECT_EQ(keys->testing.get(), "appstoreconnect:KEY1");
    EXPECT_EQ(SettingsPresenter::stores(*keys).keys[0].testing, Strings::Connections::testing());
    serve();
    EXPECT_FALSE(keys->testing.get());
    EXPECT_EQ(keys->seen.get().at("appstoreconnect:KEY1"),
              Strings::Connections::sees({"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(SettingStore::setting(*db, ASCAccounts::setting("2")), "KEY1");

    services.apps = R"({"data":[]})";
    keys->test(keys->keys.get()[0], db);
    serve();
    EXPECT_EQ(keys->seen.get().at("appstoreconnect:KEY1"), Strings::Connections::seesNothing());

    ASSERT_TRUE(quorvel::testing::awaitOnMain(queue, keys->remove(keys->keys.get()[0], db)));
    EXPECT_TRUE(keys->keys.get().empty());
    EXPECT_FALSE(keys->seen.get().contains("appstoreconnect:KEY1"));
    EXPECT_FALSE(SettingStore::setting(*db, ASCAccounts::setting("2")));
}

TEST_F(SettingsKeysTest, ASecondTestWaitsItsTurnAndARemovedKeysAnswerIsDropped) {
    const auto db = database();
    const auto keys = make();
    saveKey(*keys, "KEY1");
    saveKey(*keys, "KEY2");
    services.secondApps = R"({"data":[{"id":"222","attributes":{"name":"Beta"}}]})";
    services.onAsked = [this] { queue.post([] {}); };
    services.hold();
    keys->test(*keys->entry("appstoreconnect:KEY1"), db);
    keys->test(*keys->entry("appstoreconnect:KEY2"), db);
    keys->test(*keys->entry("appstoreconnect:KEY2"), db);
    EXPECT_EQ(keys->queuedTests(), std::deque<std::string>{"appstoreconnect:KEY2"});
    ASSERT_TRUE(queue.runUntil([&] { return services.askedCount() == 1; }, quorvel::testing::waitLimit));
    // The first key goes while App Store Connect answers for it.
    ASSERT_TRUE(quorvel::testing::awaitOnMain(queue, keys->remove(*keys->entry("appstoreconnect:KEY1"), db)));
    services.release();
    serve();
    EXPECT_EQ(services.askedCount(), 2);
    EXPECT_FALSE(keys->seen.get().contains("appstoreconnect:KEY1"));
    EXPECT_FALSE(SettingStore::setting(*db, ASCAccounts::setting("111")));
    EXPECT_EQ(keys->seen.get().at("appstoreconnect:KEY2"), Strings::Connections::sees({"Beta"}));
    EXPECT_EQ(SettingStore::setting(*db, ASCAccounts::setting("222")), "KEY2");
    EXPECT_FALSE(keys->testing.get());
}

TEST_F(SettingsKeysTest, ATestOfAKeyWithNothingStoredFails) {
    const auto keys = make();
    keys->keys = {{"appstoreconnect:GONE", std::string("GONE")}};
    keys->test(keys->keys.get()[0], nullptr);
    serve();
    // The list is read again: the key that was never stored is no longer listed, so nothing is kept.
    EXPECT_TRUE(keys->keys.get().empty());
    EXPECT_TRUE(keys->seen.get().empty());
}

TEST_F(SettingsKeysTest, GooglePlayKeepsOnlyTheTwoMembersAndRefusesWhatCannotSign) {
    const auto keys = make();
    const JSON file = {{"type", "service_account"},
                       {"project_id", "p"},
                       {"client_email", "keldra@p.iam.gserviceaccount.com"},
                       {"private_key", quorvel::testkeys::rsaKeyPEM()}};
    keys->savePlay(file.dump());
    EXPECT_TRUE(keys->playSaved.get());
    EXPECT_FALSE(keys->storesOutcome.get());
    const JSON stored = parseJSON(*KeychainStore().get(PlayServiceAccount::account));
    EXPECT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored["client_email"], "keldra@p.iam.gserviceaccount.com");
    const std::string body = quorvel::testkeys::rsaKeyPEM().substr(40, 40);
    EXPECT_EQ(everything().find(body), std::string::npos) << "the key lies in a file unsealed";
    EXPECT_EQ(JSON(SettingsPresenter::stores(*keys)).dump().find(body), std::string::npos);

    for (const std::string& bad : {std::string("not json"), JSON({{"private_key", "x"}}).dump(),
                                   JSON({{"client_email", "a"}, {"private_key", "cut"}}).dump()}) {
        keys->savePlay(bad);
        ASSERT_TRUE(keys->storesOutcome.get()) << bad;
        EXPECT_FALSE(keys->storesOutcome.get()->succeeded);
        EXPECT_TRUE(keys->playSaved.get());
    }
    EXPECT_EQ(keys->storesOutcome.get()->message, Strings::PlayConsole::unreadableKey());
    keys->deletePlay();
    EXPECT_FALSE(keys->playSaved.get());
    EXPECT_FALSE(keys->storesOutcome.get());
    keys->deletePlay();
    EXPECT_FALSE(keys->playSaved.get());
}

TEST_F(SettingsKeysTest, TheBucketIsSavedBareAndAWrongNameChangesNothing) {
    const auto db = database();
    const auto keys = make();
    keys->saveBucket("  gs://pubsite_prod_123/stats/ ", db.get());
    EXPECT_EQ(keys->bucket.get(), "gs://pubsite_prod_123");
    EXPECT_EQ(SettingStore::setting(*db, SettingsKeys::bucketSetting), "gs://pubsite_prod_123");
    EXPECT_EQ(keys->storesOutcome.get(), (SettingsKeys::Outcome{Strings::StoreHistory::bucketSaved(), true}));
    for (const char* bad : {"pubsite_prod_Abc", "pubsite_prod_", "other_1", ""}) {
        keys->saveBucket(bad, db.get());
        EXPECT_EQ(keys->storesOutcome.get()->message, Strings::StoreHistory::bucketInvalid()) << bad;
        EXPECT_EQ(keys->bucket.get(), "gs://pubsite_prod_123");
    }
    const auto other = make();
    quorvel::testing::awaitOnMain(queue, other->appeared(db, std::nullopt));
    EXPECT_EQ(other->bucket.get(), "gs://pubsite_prod_123");
}

TEST_F(SettingsKeysTest, AWebhookIsKeptTestedAndRemovedWithoutEverShowingItsAddress) {
    const auto keys = make();
    keys->saveHook("   ");
    EXPECT_FALSE(keys->hookOutcome.get());
    keys->saveHook("http://hooks.slack.com/services/T/B/C");
    EXPECT_EQ(keys->hookOutcome.get()->message, Strings::Webhook::problem(WebhookAddress::Problem::notHTTPS));
    keys->testHook();
    serve();
    EXPECT_EQ(keys->hookOutcome.get()->message, Strings::Webhook::notSent(Strings::Webhook::noneKept()));

    const std::string address = "https://hooks.slack.com/services/T000/B000/secretpart";
    keys->saveHook(address);
    EXPECT_TRUE(keys->saving.get());
    EXPECT_TRUE(SettingsPresenter::webhook(*keys).saving);
    keys->saveHook("https://example.com/second");
    serve();
    EXPECT_FALSE(keys->saving.get());
    EXPECT_EQ(keys->hookOutcome.get(), (SettingsKeys::Outcome{Strings::Webhook::saved(), true}));
    ASSERT_TRUE(keys->shown.get());
    EXPECT_EQ(keys->shown.get()->kind, "slack");
    SettingsPresenter::Alerts section = SettingsPresenter::webhook(*keys);
    ASSERT_TRUE(section.kept);
    EXPECT_EQ(section.kept->glyph, Ph::slackLogo);
    EXPECT_EQ(section.last->tone, "nothing");
    EXPECT_EQ(JSON(section).dump().find("secretpart"), std::string::npos);
    EXPECT_EQ(everything().find("secretpart"), std::string::npos);

    // The tests go to the local server in place of Slack's host.
    services.hookStatus = 404;
    keys->testHook();
    EXPECT_TRUE(SettingsPresenter::webhook(*keys).kept->testing);
    serve();
    EXPECT_FALSE(keys->hookOutcome.get()->succeeded);
    EXPECT_EQ(SettingsPresenter::webhook(*keys).last->tone, "failed");
    services.hookStatus = 200;
    keys->testHook();
    serve();
    EXPECT_EQ(keys->hookOutcome.get(), (SettingsKeys::Outcome{Strings::Webhook::testSent("Slack"), true}));
    // A success after the failure shows as sent, the failure still recorded.
    EXPECT_EQ(SettingsPresenter::webhook(*keys).last->tone, "sent");
    EXPECT_TRUE(keys->status.get().failure);

    keys->removeHook();
    EXPECT_FALSE(keys->shown.get());
    EXPECT_FALSE(keys->hookOutcome.get());
    EXPECT_FALSE(SettingsPresenter::webhook(*keys).kept);
}

// The session that holds the model goes when the window closes; an action still waiting off the main
// thread then holds the model itself until its end, and its work is kept.
TEST_F(SettingsKeysTest, AnActionUnderWayKeepsTheModelAfterItsLastHolderLetGo) {
    const auto store = std::make_shared<HeldSecretStore>(queue);
    SettingsKeys::Services heldServices = services_();
    heldServices.secrets = store;
    heldServices.marks = std::make_shared<quorvel::testing::MemoryHealthMarks>();
    const HeldSecretStore::Release release{*store, queue};
    const std::string address = "https://hooks.slack.com/services/T000/B000/secretpart";
    struct Case {
        const char* what;
        // Starts the action on the model and serves the queue until it waits off the main thread.
        std::function<void(SettingsKeys&)> start;
        std::function<void()> let;
    };
    const std::vector<Case> cases = {
        {"a webhook's save",
         [&](SettingsKeys& keys) {
             keys.saveHook(address);
             ASSERT_TRUE(queue.runUntil([&] { return store->writing(); }, quorvel::testing::waitLimit));
         },
         [&] { store->release(); }},
        {"a webhook's test",
         [&](SettingsKeys& keys) {
             keys.testHook();
             ASSERT_TRUE(keys.testingHook.get());
         },
         [] {}},
        {"a key's test",
         [&](SettingsKeys& keys) {
             services.hold();
             keys.test(keys.keys.get().at(0), nullptr);
             ASSERT_TRUE(
                 queue.runUntil([&] { return services.askedCount() >= 1; }, quorvel::testing::waitLimit));
         },
         [&] { services.release(); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        auto keys = std::make_shared<SettingsKeys>(queue, heldServices);
        if (std::string(each.what) == "a key's test")
            saveKey(*keys, "KEY1");
        each.start(*keys);
        const std::weak_ptr<SettingsKeys> seen = keys;
        keys.reset();
        EXPECT_FALSE(seen.expired()) << "the action holds the model";
        each.let();
        serve();
        EXPECT_TRUE(seen.expired()) << "and lets it go at its end";
    }
    EXPECT_EQ(store->get(WebhookSettings::account), address);
    EXPECT_EQ(services.hookBodies.size(), 1u);
    EXPECT_EQ(services.askedCount(), 1);
}

TEST_F(SettingsKeysTest, ARemovalAskedForWhileASaveWritesWaitsForItAndEndsRemoved) {
    const auto store = std::make_shared<HeldSecretStore>(queue);
    SettingsKeys::Services held = services_();
    held.secrets = store;
    held.marks = std::make_shared<quorvel::testing::MemoryHealthMarks>();
    const auto made = std::make_shared<SettingsKeys>(queue, held);
    SettingsKeys& keys = *made;
    const HeldSecretStore::Release release{*store, queue};

    keys.saveHook("https://hooks.slack.com/services/T000/B000/secretpart");
    ASSERT_TRUE(queue.runUntil([&] { return store->writing(); }, quorvel::testing::waitLimit));
    keys.removeHook();
    EXPECT_TRUE(keys.saving.get());
    store->release();
    serve();

    EXPECT_FALSE(keys.saving.get());
    EXPECT_FALSE(keys.shown.get());
    EXPECT_FALSE(keys.hookOutcome.get());
    EXPECT_FALSE(store->get(WebhookSettings::account));
    EXPECT_FALSE(held.marks->string(WebhookSettings::shownKey));
    EXPECT_FALSE(SettingsKeys(queue, held).shown.get());
}

// A removal over a preferences file that cannot be read says it was not made, and keeps the address
// with the mark the file still holds: the page never shows a webhook that no alert reaches.
TEST_F(SettingsKeysTest, ARemovalOverAPreferencesFileThatCannotBeReadSaysSoAndKeepsTheWebhook) {
    const auto keys = make();
    const std::string address = "https://hooks.slack.com/services/T000/B000/secretpart";
    keys->saveHook(address);
    serve();
    ASSERT_TRUE(keys->shown.get());
    const std::filesystem::path file = keyFile().parent_path() / "preferences.json";
    const std::string good = contentsOf(file);
    for (const auto& unreadable : quorvel::testing::UnreadablePreferences::cases())
        if (std::string(unreadable.what) == "mode 000")
            unreadable.damage(file, good);

    keys->removeHook();
    const std::optional<SettingsKeys::Outcome> outcome = keys->hookOutcome.get();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->succeeded);
    EXPECT_EQ(outcome->message.rfind(Strings::Webhook::removeFailed(""), 0), 0u) << outcome->message;
    EXPECT_EQ(KeychainStore().get(WebhookSettings::account), address);

    quorvel::testing::UnreadablePreferences::restore(file, good);
    const auto again = make();
    ASSERT_TRUE(again->shown.get());
    EXPECT_EQ(again->shown.get()->host, "hooks.slack.com");
    EXPECT_EQ(KeychainStore().get(WebhookSettings::account), address);
}

// A kept address that does not open (sealed with another key, or a key refused at its name) shows as
// broken with the key's own reason, and a new address is saved over it without the old one: only
// a key that is refused outright stops the save, and the save says why.
TEST_F(SettingsKeysTest, AWebhookThatDoesNotOpenShowsBrokenAndANewOneIsSavedWithoutIt) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::function<std::string()> reason;
        bool saves;
    };
    const std::filesystem::path page = root() / "home" / "dotfiles" / "secrets.key";
    const std::vector<Case> cases = {
        {"another key",
         [&] {
             write(keyFile(), std::string(32, '\x2a'));
             std::filesystem::permissions(
                 keyFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
         },
         [] { return Strings::Errors::keychain(EBADMSG); }, true},
        {"the key a link",
         [&] {
             write(page, contentsOf(keyFile()));
             std::filesystem::remove(keyFile());
             std::filesystem::create_symlink(page, keyFile());
         },
         [&] { return Strings::Errors::keyNotAFile(keyFile()); }, false},
    };
    const std::string slack = "https://hooks.slack.com/services/T000/B000/secretpart";
    const std::string ntfy = "https://ntfy.sh/my-topic";
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        std::filesystem::remove_all(secretsFolder());
        std::filesystem::remove(keyFile());
        std::filesystem::remove(keyFile().parent_path() / "preferences.json");
        {
            const auto keys = make();
            keys->saveHook(slack);
            serve();
            ASSERT_EQ(keys->hookOutcome.get(), (SettingsKeys::Outcome{Strings::Webhook::saved(), true}));
            EXPECT_FALSE(keys->hookBroken.get());
        }
        each.damage();

        const auto keys = make();
        SettingsPresenter::Alerts section = SettingsPresenter::webhook(*keys);
        ASSERT_TRUE(section.kept);
        EXPECT_EQ(section.kept->host, "hooks.slack.com");
        ASSERT_TRUE(section.last);
        EXPECT_EQ(section.last->tone, "failed");
        EXPECT_EQ(section.last->text, Strings::Webhook::broken(each.reason()));

        keys->saveHook(ntfy);
        serve();
        section = SettingsPresenter::webhook(*keys);
        if (each.saves) {
            EXPECT_EQ(keys->hookOutcome.get(), (SettingsKeys::Outcome{Strings::Webhook::saved(), true}));
            EXPECT_EQ(KeychainStore().get(WebhookSettings::account), ntfy);
            ASSERT_TRUE(section.kept);
            EXPECT_EQ(section.kept->host, "ntfy.sh");
            EXPECT_EQ(section.last->tone, "nothing");
        } else {
            EXPECT_EQ(keys->hookOutcome.get(),
                      (SettingsKeys::Outcome{Strings::Webhook::saveFailed(each.reason()), false}));
            EXPECT_EQ(section.last->text, Strings::Webhook::broken(each.reason()));
        }
    }
}

// Over a preferences file that is there but does not read, the page shows no default as if stored:
// the switch is off (nothing is sent meanwhile), the kept webhook is shown from the secret store, and
// a change says which file does not read.
TEST_F(SettingsKeysTest, OverAPreferencesFileThatDoesNotReadThePageShowsNoDefaultAsStored) {
    {
        const auto keys = make();
        keys->saveHook("https://hooks.slack.com/services/T000/B000/secretpart");
        serve();
        keys->setBackup(false);
        ASSERT_FALSE(keys->backupOutcome.get());
    }
    const std::filesystem::path file = keyFile().parent_path() / "preferences.json";
    const std::string good = contentsOf(file);
    for (const auto& unreadable : quorvel::testing::UnreadablePreferences::cases()) {
        SCOPED_TRACE(unreadable.what);
        unreadable.damage(file, good);
        const auto keys = make();
        EXPECT_FALSE(keys->backupOn.get());
        EXPECT_FALSE(SettingsPresenter::network(*keys).on);
        const SettingsPresenter::Alerts section = SettingsPresenter::webhook(*keys);
        ASSERT_TRUE(section.kept);
        EXPECT_EQ(section.kept->host, "hooks.slack.com");
        EXPECT_FALSE(keys->hookBroken.get());
        if (std::string(unreadable.what) == "past the size read") {
            keys->setBackup(true);
            EXPECT_EQ(keys->backupOutcome.get(),
                      (SettingsKeys::Outcome{
                          Strings::Notice::saveFailed(Strings::Errors::preferencesUnreadable(file, EFBIG)),
                          false}));
            EXPECT_FALSE(keys->backupOn.get());
        }
        quorvel::testing::UnreadablePreferences::restore(file, good);
    }
    // Nor when the kept address does not open either: it is shown, without its host, as broken.
    write(keyFile(), std::string(32, '\x2a'));
    for (const auto& unreadable : quorvel::testing::UnreadablePreferences::cases())
        if (std::string(unreadable.what) == "past the size read")
            unreadable.damage(file, good);
    const auto keys = make();
    const SettingsPresenter::Alerts section = SettingsPresenter::webhook(*keys);
    ASSERT_TRUE(section.kept);
    EXPECT_EQ(section.kept->host, "");
    ASSERT_TRUE(section.last);
    EXPECT_EQ(section.last->text, Strings::Webhook::broken(Strings::Errors::keychain(EBADMSG)));
}

// A damaged file started anew by another program's change writes the switch off when it no longer
// shows it, and the page says so until the user sets it.
TEST_F(SettingsKeysTest, ASwitchWrittenOffByAStartAnewIsSaidUntilItIsSet) {
    const std::filesystem::path file = keyFile().parent_path() / "preferences.json";
    write(file, "{\"language\":\"fr\",\"backup.en");
    Linux::set("health.agentReport", std::string("{}"), LanguageChoice::domain());
    const auto keys = make();
    EXPECT_FALSE(keys->backupOn.get());
    EXPECT_EQ(SettingsPresenter::network(*keys).outcome,
              (SettingsPresenter::Outcome{Strings::Settings::backupReset(), false}));
    keys->setBackup(true);
    EXPECT_TRUE(keys->backupOn.get());
    EXPECT_FALSE(SettingsPresenter::network(*keys).outcome);
    keys->setBackup(false);
    EXPECT_FALSE(SettingsPresenter::network(*keys).outcome)
        << "a switch the user set is not said to be reset";
}

// A settings file another program removed, read by the server before or only shown gone by its
// folder, is not said to be damaged or started anew: the switch shows off, the notice says the file is
// missing. Once another program's change starts it anew, the page says it was switched off because
// the file was missing, until the user sets it.
TEST_F(SettingsKeysTest, ASettingsFileAnotherProgramRemovedIsSaidAsMissingNotDamaged) {
    const std::filesystem::path file = keyFile().parent_path() / "preferences.json";
    std::filesystem::create_directories(file.parent_path());
    write(file.string() + ".lock", "");
    write(file, R"({"backup.enabled":"1","language":"fr"})");
    EXPECT_TRUE(make()->backupOn.get()) << "read before it went";
    std::filesystem::remove(file);
    {
        const auto keys = make();
        EXPECT_FALSE(keys->backupOn.get());
        EXPECT_EQ(SettingsPresenter::network(*keys).outcome, std::nullopt)
            << "nothing was damaged or started anew";
        const std::optional<std::string> notice =
            Strings::Notice::preferencesProblem(Linux::preferencesState(LanguageChoice::domain()));
        ASSERT_TRUE(notice);
        EXPECT_NE(notice->find("is missing, though it was there"), std::string::npos) << *notice;
    }
    Linux::set("health.agentReport", std::string("{}"), LanguageChoice::domain());
    const auto keys = make();
    EXPECT_FALSE(keys->backupOn.get());
    EXPECT_EQ(SettingsPresenter::network(*keys).outcome,
              (SettingsPresenter::Outcome{Strings::Settings::backupResetAsGone(), false}));
    EXPECT_EQ(Strings::Notice::preferencesProblem(Linux::preferencesState(LanguageChoice::domain())),
              std::nullopt);
    keys->setBackup(true);
    EXPECT_TRUE(keys->backupOn.get());
    EXPECT_FALSE(SettingsPresenter::network(*keys).outcome);
}

TEST_F(SettingsKeysTest, AStartSettlesAWebhookSecretThePageDoesNotShow) {
    // What a kill between the save's writes leaves: the address kept, no mark.
    KeychainStore().set("https://hooks.slack.com/services/T000/B000/secretpart", WebhookSettings::account);
    const auto keys = make();
    EXPECT_FALSE(keys->shown.get());
    EXPECT_FALSE(SettingsPresenter::webhook(*keys).kept);
    EXPECT_FALSE(KeychainStore().get(WebhookSettings::account));
    keys->testHook();
    serve();
    EXPECT_EQ(keys->hookOutcome.get()->message, Strings::Webhook::notSent(Strings::Webhook::noneKept()));
    std::lock_guard lock(services.mutex);
    EXPECT_TRUE(services.hookBodies.empty());
}

TEST_F(SettingsKeysTest, TheGuideFollowsItsServiceInTheFixedOrder) {
    struct Case {
        ConnectionGuide::Service service;
        size_t steps;
        std::vector<size_t> linked;
    };
    for (const Case& each : std::vector<Case>{{ConnectionGuide::Service::googlePlay, 6, {0, 2, 3}},
                                              {ConnectionGuide::Service::appStoreConnect, 4, {0}},
                                              {ConnectionGuide::Service::appleAds, 5, {0}}}) {
        const SettingsPresenter::Guide guide = SettingsPresenter::guide(each.service);
        ASSERT_EQ(guide.services.size(), 3u);
        EXPECT_EQ(guide.services[0].id, "appStoreConnect");
        EXPECT_EQ(guide.services[2].id, "appleAds");
        for (const auto& service : guide.services)
            EXPECT_EQ(service.chosen, service.id == ConnectionGuide::rawValue(each.service));
        ASSERT_EQ(guide.steps.size(), each.steps);
        for (size_t index = 0; index < guide.steps.size(); ++index) {
            const bool linked = std::find(each.linked.begin(), each.linked.end(), index) != each.linked.end();
            EXPECT_EQ(guide.steps[index].link.has_value(), linked) << index;
            EXPECT_EQ(guide.steps[index].linkTitle.has_value(), linked) << index;
        }
    }
}

TEST_F(SettingsKeysTest, TheTextsOfTheOwnSectionsAreFormattedWithoutALocale) {
    EXPECT_EQ(SettingsPresenter::hourText(9), "09 h");
    EXPECT_EQ(SettingsPresenter::minuteText(7), "07 min");
    EXPECT_EQ(SettingsPresenter::minuteText(0), "00 min");
    EXPECT_EQ(SettingsPresenter::exportName("Export All History…"), "Export All History….csv");
    EXPECT_EQ(SettingsPresenter::exportName("a \u00B7 b/c: d"), "a - b-c d.csv");
}

TEST_F(SettingsKeysTest, TheAssistantSectionNeedsAnExecutableBesideTheServer) {
    const std::filesystem::path folder = root() / "programs";
    std::filesystem::create_directories(folder);
    const std::filesystem::path server = folder / "quorvel-server";
    EXPECT_FALSE(SettingsPresenter::aiAssistant(server));
    write(folder / "keldra-mcp", "#!/bin/sh\n");
    EXPECT_FALSE(SettingsPresenter::aiAssistant(server));
    std::filesystem::permissions(folder / "keldra-mcp", std::filesystem::perms::owner_all);
    const auto section = SettingsPresenter::aiAssistant(server);
    ASSERT_TRUE(section);
    EXPECT_NE(section->snippet.find((folder / "keldra-mcp").string()), std::string::npos);
    EXPECT_EQ(parseJSON(section->snippet)["mcpServers"]["keldra"]["command"],
              (folder / "keldra-mcp").string());
}

}  // namespace
