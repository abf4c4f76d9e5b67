// The settings page's requests through the session as the page sends them, over a private home with
// a database, a real secret store folder and the fake systemctl first on PATH.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "QuorvelCore/Alerts/AlertEmailPreview.h"
#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Backups/BackupSetting.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Strings/Connect.h"
#include "QuorvelCore/Strings/KeyFiles.h"
#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Settings.h"
#include "QuorvelCore/Vocabulary/UILanguage.h"
#include "QuorvelModels/AppModel/ActionOutcome.h"
#include "QuorvelModels/AppModel/AgentSite.h"
#include "QuorvelModels/AppModel/Page.h"
#include "QuorvelModels/AppModel/Product.h"
#include "QuorvelModels/Screens/Screens.h"
#include "QuorvelModels/Server/ServerSession.h"
#include "QuorvelModels/Settings/SettingsKeys.h"
#include "QuorvelModels/Settings/SettingsRequests.h"
#include "support/AccountRigs.h"
#include "support/FailingPreferencesWriter.h"
#include "support/FakeSystemctl.h"
#include "support/FileText.h"
#include "support/KeychainHomes.h"
#include "support/MainAwait.h"
#include "support/ScopedVariable.h"
#include "support/ServerRig.h"

using namespace quorvel;
using quorvel::testing::ScopedVariable;
using quorvel::testing::ServerRig;
namespace fs = std::filesystem;

namespace {

class SettingsRequests : public quorvel::testing::KeychainHomes {
  protected:
    SettingsRequests()
        : noMove_("QUORVEL_DATA_DIR", (root() / "folder").string()),
          path_("PATH",
                bin().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")) {
        quorvel::testing::installSystemctl(bin());
        program(root() / "programs" / "quorvel-agent", "#!/bin/sh\nexit 0\n");
        rig.startLive(nullptr, nullptr,
                      AgentSite{BuildKind::release, root() / "programs" / "quorvel-server"});
    }
    ~SettingsRequests() override { rig.serve(); }

    fs::path bin() const { return root() / "bin"; }
    static void program(const fs::path& file, const std::string& script) {
        write(file, script);
        fs::permissions(file, fs::perms::owner_all);
    }
    JSON ask(const std::string& method, const JSON& params = JSON()) {
        JSON request = {{"id", 5}, {"method", method}};
        if (!params.is_null())
            request["params"] = params;
        rig.clear();
        rig.handle(request.dump());
        const std::vector<JSON> messages = rig.messages();
        EXPECT_EQ(messages.size(), 1u) << method;
        return messages.empty() ? JSON() : messages.front();
    }
    // One app of the user's, "mine|A", its day page shown.
    void showMyApp() {
        TrackedApp mine;
        mine.id = 1;
        mine.store = Store::appStore;
        mine.storeID = "id1";
        mine.name = "Mine";
        mine.isMine = true;
        rig.handle().products = std::vector<Product>{Product{"mine|A", "Mine", true, mine}};
        rig.handle().page = Page::today("mine|A");
    }
    // The settings view after the page went there.
    JSON view() {
        if (rig.handle().page.get() != Page::settings())
            rig.handle().page = Page::settings();
        return ask("settings")["result"];
    }
    std::string failure(const std::string& method, const JSON& params = JSON()) {
        return ask(method, params).value("error", "");
    }
    // Every file under the homes, read whole, joined.
    std::string everything() {
        std::string all;
        for (const auto& entry : fs::recursive_directory_iterator(root()))
            if (entry.is_regular_file())
                all += contentsOf(entry.path());
        return all;
    }
    SettingsKeys& keys() { return quorvel::SettingsRequests::settingsKeys(*rig.session); }

    ScopedVariable noMove_, path_;
    ServerRig rig;
};

TEST_F(SettingsRequests, TheViewIsNullElsewhereAndCarriesEverySectionOnTheSettingsPage) {
    EXPECT_TRUE(ask("settings")["result"].is_null());
    const JSON settings = view();
    for (const char* key : {"title", "language", "introduction", "daily", "network", "alerts", "appleAds",
                            "stores", "data", "check", "warning"})
        EXPECT_TRUE(settings.contains(key)) << key;
    EXPECT_FALSE(settings.contains("guide"));
    // The alert settings carry the webhook section whole.
    EXPECT_EQ(settings["alerts"]["webhook"]["add"], "Add");
    EXPECT_TRUE(settings["alerts"]["webhook"].contains("removing"));
    EXPECT_FALSE(settings["alerts"]["webhook"].contains("kept"));
    EXPECT_FALSE(settings["daily"].contains("applying"));
    EXPECT_FALSE(settings["daily"].contains("outcome"));
    EXPECT_EQ(settings["title"], Strings::Settings::title());
    EXPECT_EQ(settings["daily"]["hour"], "09 h");
    EXPECT_EQ(settings["daily"]["minute"], "07 min");
    EXPECT_EQ(settings["language"]["choices"][0]["chosen"], true);
    EXPECT_EQ(settings["language"]["choices"][2]["label"], "Français");
    EXPECT_EQ(settings["data"]["folder"], (root() / "folder").string());
    EXPECT_TRUE(settings["data"].contains("keeping"));
    EXPECT_EQ(settings["check"], 0xE184);
    EXPECT_EQ(settings["warning"], 0xE4E2);
    EXPECT_TRUE(settings["appleAds"].contains("form"));
    EXPECT_TRUE(settings["stores"].contains("form"));
    EXPECT_FALSE(settings["stores"]["form"].contains("cancel"));
}

TEST_F(SettingsRequests, TheLanguageIsStoredForTheNextStartAndAnUnknownOneIsRefused) {
    EXPECT_EQ(failure("setLanguage", {{"choice", "french"}}), "setLanguage: which?");
    EXPECT_EQ(failure("setLanguage"), "setLanguage: which?");
    EXPECT_FALSE(Linux::string(LanguageChoice::storageKey, LanguageChoice::domain()));
    EXPECT_EQ(ask("setLanguage", {{"choice", "fr"}})["result"]["done"], true);
    EXPECT_EQ(Linux::string(LanguageChoice::storageKey, LanguageChoice::domain()), "fr");
    EXPECT_EQ(rig.handle().notice.get(), Strings::Settings::languageNote());
    const JSON choices = view()["language"]["choices"];
    EXPECT_EQ(choices[2]["chosen"], true);
    EXPECT_EQ(choices[0]["chosen"], false);
    EXPECT_EQ(view()["title"], "Settings");
}

TEST_F(SettingsRequests, TheDailyTimeStepsAndIsInstalledThroughSystemctl) {
    view();
    ask("scheduleStep", {{"hour", 1.7}});
    ask("scheduleStep", {{"minute", -1}});
    ask("scheduleStep");
    EXPECT_EQ(failure("scheduleStep", {{"hour", 9223372036854775807.0 / 2}, {"minute", 0}}), "");
    EXPECT_EQ(view()["daily"]["hour"], "23 h");
    keys().hour = 10;
    EXPECT_EQ(ask("scheduleApply")["result"]["done"], true);
    EXPECT_TRUE(view()["daily"].contains("applying"));
    ask("scheduleStep", {{"hour", 1}});
    ASSERT_TRUE(rig.serveUntil([&] { return !keys().applying.get(); }));
    const JSON daily = view()["daily"];
    EXPECT_FALSE(daily.contains("applying"));
    EXPECT_EQ(daily["outcome"]["text"], Strings::Notice::dailyAt("10:06"));
    EXPECT_EQ(daily["outcome"]["succeeded"], true);
    EXPECT_EQ(daily["hour"], "11 h");
    const std::string timer =
        testfiles::text(root() / "config" / "systemd" / "user" / LaunchAgent::timerName());
    EXPECT_NE(timer.find("10:06"), std::string::npos) << timer;

    // Back on the page, the installed time replaces the edited one.
    rig.handle().page = Page::apps();
    ask("settings");
    EXPECT_EQ(view()["daily"]["hour"], "10 h");
}

// Another server sets the daily time while this page is shown: the next timed refresh reads the
// agent's note again, announces the change, and the page's next view shows the new time; the switch
// another program turned off shows too.
TEST_F(SettingsRequests, AnotherProgramsChangeReachesTheOpenPageAtTheNextTick) {
    ASSERT_EQ(quorvel::testing::valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
    EXPECT_EQ(view()["daily"]["hour"], "09 h");
    EXPECT_EQ(view()["network"]["on"], true);
    rig.serve();
    rig.session->watchChanges();
    LaunchAgent::install(root() / "programs" / "quorvel-agent", 12, 7, root() / "logs");
    BackupSetting::set(false);
    rig.serve();
    rig.clear();
    ASSERT_EQ(quorvel::testing::valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
    rig.serve();
    bool announced = false;
    for (const JSON& message : rig.messages())
        announced = announced || message.value("event", "") == "changed";
    EXPECT_TRUE(announced);
    const JSON settings = view();
    EXPECT_EQ(settings["daily"]["hour"], "12 h");
    EXPECT_EQ(settings["daily"]["minute"], "07 min");
    EXPECT_EQ(settings["network"]["on"], false);
}

// The settings page shown again after another program turned the switch off shows it off, with
// no tick between: the showing reads the preferences file's own change.
TEST_F(SettingsRequests, ThePageShownAgainShowsTheSwitchAnotherProgramTurnedOff) {
    ASSERT_EQ(quorvel::testing::valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
    ASSERT_EQ(view()["network"]["on"], true);
    rig.handle().page = Page::apps();
    rig.serve();
    BackupSetting::set(false);
    rig.handle().page = Page::settings();
    rig.serve();
    EXPECT_EQ(ask("settings")["result"]["network"]["on"], false);
}

// The program's own writes of the files other programs write too (the agent's install note when the
// start installs the agent, the recent apps the sidebar keeps in the preferences) are not read again
// at the next tick; another program's writes of the same files still are.
TEST_F(SettingsRequests, OwnWritesOfTheOutsideFilesAreNotReadAgainAndAnotherProgramsStillAre) {
    using quorvel::testing::valueOnMain;
    ASSERT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);  // the first refresh
    ASSERT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), false);
    const std::string& domain = AppIdentity::current().preferencesDomain;

    const std::optional<ActionOutcome> applied = valueOnMain(rig.queue, rig.handle().applySchedule(12, 7));
    ASSERT_TRUE(applied && applied->succeeded) << (applied ? applied->message : "not done");
    EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), false);
    EXPECT_EQ(view()["daily"]["hour"], "12 h");  // what the install set, not read again

    showMyApp();
    ask("sidebar");
    ASSERT_TRUE(rig.serveUntil([&] { return Linux::string(ServerSession::recentKey, domain) == "mine|A"; }));
    EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), false);

    LaunchAgent::install(root() / "programs" / "quorvel-agent", 13, 8, root() / "logs");
    EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
    EXPECT_EQ(view()["daily"]["hour"], "13 h");
    Linux::set(ServerSession::recentKey, "mine|B", domain);
    EXPECT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
}

// A damaged preferences file is the strip's problem until the program's own write starts it anew:
// the recent apps the sidebar keeps at the page's opening, the network switch and the language each
// take the problem off at once, with no refresh between, and the strip says nothing of the file.
TEST_F(SettingsRequests, TheProgramsOwnStartAnewOfADamagedPreferencesFileTakesItsProblemOff) {
    using quorvel::testing::valueOnMain;
    ASSERT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);  // the first refresh
    const fs::path file = Linux::preferencesFile(LanguageChoice::domain());
    struct Case {
        std::string what;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"the page's opening",
         [&] {
             showMyApp();
             ask("sidebar");
         }},
        {"the network switched on",
         [&] {
             ask("backupSet", {{"on", true}});
         }},
        {"the language chosen",
         [&] {
             ask("setLanguage", {{"choice", "fr"}});
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Damaged anew each time: the same bytes again would be no change of the file's content.
        write(file, "{\"backup.enabled\":" + each.what);
        ASSERT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
        ASSERT_TRUE(rig.handle().problem());
        EXPECT_TRUE(ask("notices")["result"].contains("problem"));
        each.write();
        EXPECT_TRUE(rig.serveUntil([&] { return !rig.handle().problem(); })) << *rig.handle().problem();
        EXPECT_EQ(Linux::preferencesState(LanguageChoice::domain()).kind,
                  Linux::PreferencesState::Kind::fine);
        EXPECT_FALSE(ask("notices")["result"].contains("problem"));
    }
}

TEST_F(SettingsRequests, AStepNumberOutsideTheIntegerRangeFailsAndChangesNothing) {
    view();
    struct Case {
        JSON params;
        std::string error;  // "" when answered done
    };
    for (const Case& each :
         std::vector<Case>{{{{"hour", 9.3e18}}, "scheduleStep: how much?"},
                           {{{"hour", -9.3e18}}, "scheduleStep: how much?"},
                           {{{"minute", 1e300}}, "scheduleStep: how much?"},
                           {{{"hour", 1}, {"minute", 9223372036854775808.0}}, "scheduleStep: how much?"},
                           // Not a number: no step.
                           {{{"hour", "9e30"}}, ""}}) {
        EXPECT_EQ(failure("scheduleStep", each.params), each.error) << each.params.dump();
        const JSON daily = view()["daily"];
        EXPECT_EQ(daily["hour"], "09 h");
        EXPECT_EQ(daily["minute"], "07 min");
    }
}

TEST_F(SettingsRequests, TheDataLineIsMeasuredAgainAtEveryViewAndAChangeIsAnnounced) {
    const std::string before = view()["data"]["keeping"];
    // A copy made while the page stays shown: the next view measures again, and the change it finds
    // is announced, so the view the page then asks for shows it.
    write(root() / "folder" / "backups" / "quorvel-2025-06-10.sqlite", std::string(4096, 'x'));
    int announced = 0;
    const auto watch = [&] { Observation::track([&] { (void)keys().keeping.get(); }, [&] { ++announced; }); };
    watch();
    EXPECT_EQ(view()["data"]["keeping"], before);
    ASSERT_TRUE(rig.serveUntil([&] { return announced == 1; }));
    watch();
    const std::string after = view()["data"]["keeping"];
    EXPECT_NE(after.find("10 June"), std::string::npos) << after;
    // Views that find nothing new announce nothing.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(view()["data"]["keeping"], after);
        rig.serve();
    }
    EXPECT_EQ(announced, 1);
}

TEST_F(SettingsRequests, TheNetworkSwitchMovesOnlyOnAFlag) {
    view();
    EXPECT_EQ(failure("backupSet"), "backupSet: on or off?");
    EXPECT_EQ(failure("backupSet", {{"on", "no"}}), "backupSet: on or off?");
    EXPECT_EQ(view()["network"]["on"], true);
    EXPECT_FALSE(Linux::string(BackupSetting::key, AppIdentity::current().preferencesDomain));
    ask("backupSet", {{"on", false}});
    EXPECT_EQ(view()["network"]["on"], false);
    EXPECT_FALSE(BackupSetting::enabled());
    EXPECT_EQ(failure("backupSet", {}), "backupSet: on or off?");
    EXPECT_FALSE(BackupSetting::enabled());
    ask("backupSet", {{"on", true}});
    EXPECT_TRUE(BackupSetting::enabled());
}

// A switch or a language that cannot be written (the disk full, the folder read-only) is answered
// with "Couldn't save: …", and the view goes on showing what is stored.
TEST_F(SettingsRequests, AChangeThatCannotBeWrittenSaysSoAndTheViewShowsWhatIsStored) {
    view();
    ask("backupSet", {{"on", true}});
    const fs::path file = Linux::preferencesFile(LanguageChoice::domain());
    const std::string stored = testfiles::text(file);
    const auto unsaved = [](const JSON& section, int code) {
        ASSERT_TRUE(section.contains("outcome")) << section.dump();
        const std::string text = section["outcome"].value("text", "");
        EXPECT_EQ(section["outcome"]["succeeded"], false);
        EXPECT_EQ(text.rfind(Strings::Notice::saveFailed(""), 0), 0u) << text;
        EXPECT_NE(text.find(std::generic_category().message(code)), std::string::npos) << text;
    };
    const auto tryBoth = [&](int code, const std::string& what) {
        rig.handle().notice = std::nullopt;
        EXPECT_EQ(ask("backupSet", {{"on", false}})["result"]["done"], true) << what;
        EXPECT_EQ(ask("setLanguage", {{"choice", "fr"}})["result"]["done"], true) << what;
        const JSON shown = view();
        EXPECT_EQ(shown["network"]["on"], true) << what;
        unsaved(shown["network"], code);
        EXPECT_EQ(shown["language"]["choices"][0]["chosen"], true) << what;
        EXPECT_EQ(shown["language"]["choices"][2]["chosen"], false) << what;
        unsaved(shown["language"], code);
        EXPECT_NE(rig.handle().notice.get(), Strings::Settings::languageNote()) << what;
        EXPECT_TRUE(BackupSetting::enabled()) << what;
        EXPECT_EQ(testfiles::text(file), stored) << what;
    };
    for (const auto& [code, what] :
         {std::pair{ENOSPC, "the disk full"}, std::pair{EACCES, "the folder read-only"}}) {
        quorvel::testing::FailingPreferencesWriter failing(code);
        tryBoth(code, what);
    }
    if (::geteuid() != 0) {
        // Root writes into a read-only folder all the same: the writer above stands in for it there.
        fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        tryBoth(EACCES, "a folder of mode 0500");
        fs::permissions(file.parent_path(), fs::perms::owner_all);
    }

    // Once the file can be written, the change is kept and the failure line goes.
    ask("backupSet", {{"on", false}});
    ask("setLanguage", {{"choice", "fr"}});
    const JSON shown = view();
    EXPECT_EQ(shown["network"]["on"], false);
    EXPECT_FALSE(shown["network"].contains("outcome"));
    EXPECT_EQ(shown["language"]["choices"][2]["chosen"], true);
    EXPECT_FALSE(shown["language"].contains("outcome"));
    EXPECT_EQ(rig.handle().notice.get(), Strings::Settings::languageNote());
}

TEST_F(SettingsRequests, KeyFilesAreReadOnlyFromAFullPathToASmallPlainFile) {
    view();
    const fs::path key = root() / "AuthKey_KEY1.p8";
    write(key, quorvel::testing::p256KeyPEM());
    write(root() / "big.p8", std::string(64 * 1024 + 1, 'a'));
    struct Case {
        std::string path;
        std::string text;
    };
    for (const Case& each : std::vector<Case>{{"AuthKey_KEY1.p8", Strings::KeyFiles::notAbsolute()},
                                              {root().string(), Strings::KeyFiles::notAFile()},
                                              {"/dev/zero", Strings::KeyFiles::notAFile()},
                                              {(root() / "big.p8").string(), Strings::KeyFiles::tooBig()}}) {
        ask("ascSave", {{"issuerID", "issuer"}, {"keyID", "KEY1"}, {"keyPath", each.path}});
        const JSON stores = view()["stores"];
        EXPECT_EQ(stores["outcome"]["text"], each.text) << each.path;
        EXPECT_EQ(stores["outcome"]["succeeded"], false);
        EXPECT_TRUE(stores["keys"].empty());
    }
    EXPECT_EQ(failure("ascSave", {{"issuerID", "issuer"}, {"keyID", "KEY1"}}), "ascSave: which file?");
    EXPECT_EQ(failure("playSave", {{"json", "{}"}}), "playSave: which file?");

    ask("ascSave", {{"issuerID", " issuer "}, {"keyID", " KEY1 "}, {"keyPath", key.string()}});
    const JSON stores = view()["stores"];
    ASSERT_EQ(stores["keys"].size(), 1u);
    EXPECT_EQ(stores["keys"][0]["name"], "appstoreconnect:KEY1");
    EXPECT_FALSE(stores.contains("outcome"));
    // Outside the chosen file itself, the key is nowhere in the clear.
    fs::remove(key);
    const std::string body = quorvel::testing::p256KeyPEM().substr(30, 40);
    EXPECT_EQ(view().dump().find(body), std::string::npos);
    EXPECT_EQ(everything().find(body), std::string::npos);
}

TEST_F(SettingsRequests, KeysAreTestedAndRemovedByName) {
    view();
    EXPECT_EQ(failure("ascTest", {{"name", "appstoreconnect:NONE"}}), "ascTest: which key?");
    EXPECT_EQ(failure("ascRemove"), "ascRemove: which key?");
    keys().saveKey("issuer", "KEY1", quorvel::testing::p256KeyPEM());
    ask("ascRemove", {{"name", "appstoreconnect:KEY1"}});
    EXPECT_TRUE(view()["stores"].contains("removing"));
    ask("ascRemoveCancel");
    EXPECT_FALSE(view()["stores"].contains("removing"));
    ask("ascRemoveConfirm");
    EXPECT_EQ(view()["stores"]["keys"].size(), 1u);
    ask("ascRemove", {{"name", "appstoreconnect:KEY1"}});
    ask("ascRemoveConfirm");
    const JSON stores = view()["stores"];
    EXPECT_TRUE(stores["keys"].empty());
    EXPECT_FALSE(stores.contains("removing"));
    EXPECT_FALSE(KeychainStore().get("appstoreconnect:KEY1"));
    ask("ascAdding", {{"on", true}});
    EXPECT_TRUE(keys().addingKey.get());
    ask("ascAdding", {{"on", false}});
    EXPECT_FALSE(keys().addingKey.get());
}

TEST_F(SettingsRequests, AWebhookIsSavedAndRemovedAndItsAddressStaysInTheSecretStore) {
    view();
    const std::string address = "https://discord.com/api/webhooks/1/very-secret-token";
    ask("hookSave", {{"text", address}});
    ASSERT_TRUE(rig.serveUntil([&] { return !keys().saving.get(); }));
    ASSERT_TRUE(keys().shown.get());
    EXPECT_EQ(keys().shown.get()->kind, "discord");
    EXPECT_EQ(KeychainStore().get(WebhookSettings::account), address);
    EXPECT_EQ(everything().find("very-secret-token"), std::string::npos);
    EXPECT_EQ(view().dump().find("very-secret-token"), std::string::npos);
    ask("hookRemove");
    EXPECT_FALSE(keys().shown.get());
    EXPECT_FALSE(KeychainStore().get(WebhookSettings::account));
}

TEST_F(SettingsRequests, TheGuideOpensSwitchesAndClosesOnAnyOtherText) {
    view();
    ask("guide", {{"service", "googlePlay"}});
    JSON guide = view()["guide"];
    EXPECT_EQ(guide["steps"].size(), 6u);
    EXPECT_EQ(guide["services"][1]["chosen"], true);
    ask("guide", {{"service", "appleads"}});
    EXPECT_FALSE(view().contains("guide"));
    ask("guide", {{"service", "appleAds"}});
    EXPECT_EQ(view()["guide"]["steps"].size(), 5u);
    ask("guide", JSON::object());
    EXPECT_FALSE(view().contains("guide"));
}

TEST_F(SettingsRequests, ShowingTheIntroductionOpensTheFirstRunFlowAgain) {
    ask("onboardingLater");
    rig.serve();
    view();
    ASSERT_EQ(ask("root")["result"]["mode"], "main");
    EXPECT_EQ(ask("showIntroduction")["result"]["done"], true);
    rig.serve();
    EXPECT_EQ(ask("root")["result"]["mode"], "onboarding");
}

// A switch written twice with two values (an edit by hand), its name spelled alike or with an escape,
// is off, and the page says it was reset until the user sets it.
TEST_F(SettingsRequests, ASwitchWrittenTwiceWithTwoValuesShowsOffAndSaysItWasReset) {
    const fs::path file = Linux::preferencesFile(LanguageChoice::domain());
    for (const char* twice : {R"({"backup.enabled":"0","language":"en","backup.enabled":"1"})",
                              R"({"backup.enabled":"0","language":"en","backup\u002eenabled":"1"})",
                              R"({"backup\u002eenabled":"0","language":"en","backup.enabled":"1"})"}) {
        SCOPED_TRACE(twice);
        write(file, twice);
        rig.handle().page = Page::apps();
        ask("settings");
        const JSON network = view()["network"];
        EXPECT_EQ(network["on"], false);
        EXPECT_EQ(network["outcome"]["text"], Strings::Settings::backupReset()) << network.dump();
        ask("backupSet", {{"on", true}});
        EXPECT_EQ(view()["network"]["on"], true);
        EXPECT_FALSE(view()["network"].contains("outcome"));
        EXPECT_EQ(parseJSON(testfiles::text(file)).at("language"), "en");
    }
}

// A damaged preferences file keeps the language it still shows whole; one it could not keep is back
// to the system's, and the language section says so, beside the network's own line, until the
// language is chosen again.
TEST_F(SettingsRequests, ALanguageADamagedFileCouldNotKeepIsSaidUntilItIsChosenAgain) {
    const fs::path file = Linux::preferencesFile(LanguageChoice::domain());
    struct Case {
        const char* file;
        // The choice the view marks, and whether the language and the network sections say they
        // were set back.
        size_t chosen;
        bool languageSaid;
        bool backupSaid;
    };
    const std::vector<Case> cases = {
        {R"({"backup.enabled":"1","language":"f)", 0, true, false},
        {R"({"language":"fr","backup.enabled":"1","language":"en","x":"0)", 0, true, false},
        {R"({"language":"fr","backup.enabled":"1","overview.days":"3)", 2, false, false},
        {R"({"overview.days":"30","language":"fr)", 0, true, true},
    };
    const auto expectSaid = [](const JSON& section, bool said, const std::string& text) {
        if (said)
            EXPECT_EQ(section.value("outcome", JSON()), JSON({{"text", text}, {"succeeded", false}}))
                << section.dump();
        else
            EXPECT_FALSE(section.contains("outcome")) << section.dump();
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.file);
        write(file, each.file);
        // Damaged a while ago: no other program is in the middle of writing it.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
        rig.handle().page = Page::apps();
        ask("settings");
        const JSON shown = view();
        for (size_t choice = 0; choice < 3; ++choice)
            EXPECT_EQ(shown["language"]["choices"][choice]["chosen"], choice == each.chosen) << choice;
        expectSaid(shown["language"], each.languageSaid, Strings::Settings::languageReset());
        expectSaid(shown["network"], each.backupSaid, Strings::Settings::backupReset());

        if (each.languageSaid) {
            // A choice that cannot be written says so in the line's place, as the switch's does.
            quorvel::testing::FailingPreferencesWriter failing(ENOSPC);
            ask("setLanguage", {{"choice", "en"}});
            const JSON refused = view()["language"];
            ASSERT_TRUE(refused.contains("outcome")) << refused.dump();
            EXPECT_EQ(refused["outcome"]["text"].get<std::string>().rfind(Strings::Notice::saveFailed(""), 0),
                      0u)
                << refused.dump();
        }
        ask("setLanguage", {{"choice", "en"}});
        const JSON chosen = view();
        EXPECT_EQ(chosen["language"]["choices"][1]["chosen"], true);
        expectSaid(chosen["language"], false, "");
        expectSaid(chosen["network"], each.backupSaid, Strings::Settings::backupReset());
        const std::string notKept = Linux::string(Linux::notKeptKey, LanguageChoice::domain()).value_or("");
        EXPECT_EQ(notKept.find(LanguageChoice::storageKey), std::string::npos) << notKept;
    }
}

// A file another program damaged while the page is shown, the language cut, is read again at the
// next tick, and the open page then says the language was set back.
TEST_F(SettingsRequests, ALanguageLostWhileThePageIsShownIsSaidAfterTheNextTick) {
    using quorvel::testing::valueOnMain;
    ASSERT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
    ask("setLanguage", {{"choice", "fr"}});
    ASSERT_FALSE(view()["language"].contains("outcome"));
    const fs::path file = Linux::preferencesFile(LanguageChoice::domain());
    write(file, R"({"backup.enabled":"1","language":"f)");
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_EQ(valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
    rig.serve();
    const JSON language = view()["language"];
    ASSERT_TRUE(language.contains("outcome")) << language.dump();
    EXPECT_EQ(language["outcome"]["text"], Strings::Settings::languageReset());
    EXPECT_EQ(language["choices"][0]["chosen"], true);
}

TEST_F(SettingsRequests, ArrivalReloadsWhatAnotherProgramChanged) {
    view();
    BackupSetting::set(false);
    EXPECT_EQ(view()["network"]["on"], true);
    rig.handle().page = Page::apps();
    ask("settings");
    EXPECT_EQ(view()["network"]["on"], false);
}

// The alert block is the settings view's own, with its sample e-mail; without own apps the sample
// names the example app in the US. It lives only while the page is shown.
TEST_F(SettingsRequests, TheViewCarriesTheAlertBlockWithItsSampleEMailWhileThePageIsShown) {
    EXPECT_NE(failure("alertsAct", {{"action", "add"}}), "");
    const JSON mail = view()["alerts"]["mail"];
    const AlertEmailPreview sample = AlertEmailPreview::nameIntruder(
        AlertEmailPreview::exampleIntruder, AlertEmailPreview::exampleApp, "us", 2, 1);
    EXPECT_EQ(mail["from"], sample.from);
    EXPECT_EQ(mail["subject"], sample.subject);
    EXPECT_EQ(mail["paragraphs"], JSON(sample.paragraphs));
    EXPECT_EQ(mail["footer"], sample.footer);
    EXPECT_EQ(ask("alertsAct", {{"action", "add"}})["result"]["done"], true);
    EXPECT_EQ(view()["alerts"]["email"]["step"], "entering");

    rig.handle().page = Page::apps();
    EXPECT_TRUE(ask("settings")["result"].is_null());
    EXPECT_NE(failure("alertsAct", {{"action", "add"}}), "");
    // The next visit builds the block afresh from what is stored.
    EXPECT_EQ(view()["alerts"]["email"]["step"], "noAddress");
    EXPECT_NE(failure("alerts"), "");
}

// Another program's change of the files the page reads is read into the alert block the page is using:
// the address being typed and the e-mail's step stay, while the switches show what the file now holds.
TEST_F(SettingsRequests, AnotherProgramsChangeKeepsTheAddressBeingTyped) {
    ASSERT_EQ(quorvel::testing::valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
    ASSERT_EQ(view()["network"]["on"], true);
    EXPECT_EQ(ask("alertsAct", {{"action", "add"}})["result"]["done"], true);
    EXPECT_EQ(ask("alertsAct", {{"action", "address"}, {"text", "anna@exa"}})["result"]["done"], true);
    ASSERT_EQ(view()["alerts"]["email"]["address"], "anna@exa");

    BackupSetting::set(false);
    ASSERT_EQ(quorvel::testing::valueOnMain(rig.queue, rig.handle().refreshOrCheckHealth()), true);
    const JSON shown = view();
    EXPECT_EQ(shown["network"]["on"], false);
    EXPECT_EQ(shown["alerts"]["email"]["step"], "entering");
    EXPECT_EQ(shown["alerts"]["email"]["address"], "anna@exa");
}

// The session makes the settings model as it starts, before any request: its construction settles a
// webhook secret the marks do not show (a save cut between its writes), so none is left to be posted to.
class SettingsAtTheStart : public quorvel::testing::KeychainHomes {};

TEST_F(SettingsAtTheStart, TheSessionMakesTheSettingsModelInItsInitialiser) {
    KeychainStore().set("https://hooks.slack.com/services/T0/B0/x", WebhookSettings::account);
    ASSERT_TRUE(KeychainStore().get(WebhookSettings::account));
    ScopedVariable noMove("QUORVEL_DATA_DIR", (root() / "folder").string());
    ServerRig rig;
    rig.start();
    EXPECT_FALSE(KeychainStore().get(WebhookSettings::account));
    rig.serve();
}

}  // namespace
