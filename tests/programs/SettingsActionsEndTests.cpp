// The settings page's long actions when the window closes under them: quorvel-server's input ends
// while a webhook save, a webhook test or the daily time's apply still waits off the main thread. The
// server ends with status 0 once the action is done, and what the action kept stays kept.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "support/Eventually.h"
#include "support/FakeSystemctl.h"
#include "support/FileText.h"
#include "support/LocalHTTPServer.h"
#include "support/ScopedVariable.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace SettingsActionsEndTests {

using namespace quorvel;
using quorvel::testing::eventually;
using quorvel::testing::LocalHTTPServer;
using quorvel::testing::ScopedVariable;
using quorvel::testing::ServerProcess;

const std::string hookAddress = "https://hooks.slack.com/services/T0/B0/x";

// A private home the server and the test share: the test reads the secret store and the marks the
// server left, through the same variables.
class SettingsActionsEnd : public ::testing::Test {
  public:
    TempFolder home{"keldra-settings-end"};
    ScopedVariable homeFolder{"HOME", home.path().string()};
    ScopedVariable config{"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()};
    ScopedVariable dataHome{"XDG_DATA_HOME", (home.path() / "xdg-data").string()};
    ScopedVariable data{"QUORVEL_DATA_DIR", (home.path() / "data").string()};
    // Posts to the webhook's host end here (the server's requests go to the stand-in).
    std::atomic<int> posts{0};
    LocalHTTPServer hookHost{[this](httplib::Server& routes, LocalHTTPServer&) {
        routes.Post("/services/T0/B0/x", [this](const httplib::Request&, httplib::Response& response) {
            ++posts;
            response.set_content("ok", "text/plain");
        });
    }};

    SettingsActionsEnd() { quorvel::testing::installSystemctl(systemd()); }
    std::filesystem::path systemd() const { return home.path() / "systemd-bin"; }
    std::filesystem::path timer() const {
        return home.path() / "xdg-config" / "systemd" / "user" / "app.keldra.agent.timer";
    }

    std::map<std::string, std::string> environment() const {
        const char* path = std::getenv("PATH");
        return {{"PATH", systemd().string() + ":" + (path ? path : "/usr/bin:/bin")},
                {"HOME", home.path().string()},
                {"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()},
                {"XDG_DATA_HOME", (home.path() / "xdg-data").string()},
                {"QUORVEL_DATA_DIR", (home.path() / "data").string()},
                {"QUORVEL_STANDIN_HOST", "127.0.0.1:" + std::to_string(hookHost.port())},
                {"QUORVEL_LANGUAGE", "en"}};
    }

    static WebhookSettings webhook() {
        return WebhookSettings{std::make_shared<KeychainStore>(), std::make_shared<PreferencesHealthMarks>()};
    }
};

struct Action {
    const char* what;
    // Request lines written once the server has opened its database and set up the agent; the
    // input ends right after them.
    std::vector<std::string> lines;
    // Whether the webhook is kept before the server starts.
    bool hookBefore = false;
    // What the action left, checked after the server ended.
    std::function<void(SettingsActionsEnd&)> kept;
};

TEST_F(SettingsActionsEnd, TheInputEndingDuringALongActionEndsTheServerCleanlyWithTheActionKept) {
    const std::vector<Action> actions = {
        {"the webhook's save",
         {R"({"id":10,"method":"hookSave","params":{"text":")" + hookAddress + R"("}})"},
         false,
         [](SettingsActionsEnd&) {
             EXPECT_EQ(KeychainStore().get(WebhookSettings::account), hookAddress);
             EXPECT_EQ(webhook().shown(), (WebhookShown{"slack", "hooks.slack.com"}));
         }},
        {"the webhook's test",
         {R"({"id":10,"method":"hookTest"})"},
         true,
         [](SettingsActionsEnd& test) {
             EXPECT_EQ(test.posts.load(), 1);
             EXPECT_EQ(KeychainStore().get(WebhookSettings::account), hookAddress);
             EXPECT_EQ(webhook().shown(), (WebhookShown{"slack", "hooks.slack.com"}));
             EXPECT_TRUE(webhook().status().sentAt.has_value());
         }},
        {"the daily time's apply",
         {R"({"id":10,"method":"scheduleStep","params":{"hour":2,"minute":3}})",
          R"({"id":11,"method":"scheduleApply"})"},
         false,
         [](SettingsActionsEnd& test) {
             EXPECT_NE(testfiles::text(test.timer()).find("OnCalendar=*-*-* 11:10:00\n"), std::string::npos)
                 << testfiles::text(test.timer());
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        std::filesystem::remove_all(home.path() / "xdg-config");
        std::filesystem::remove_all(home.path() / "xdg-data");
        std::filesystem::remove_all(home.path() / "data");
        std::filesystem::remove(systemd() / "calls");
        posts = 0;
        if (action.hookBefore) {
            const auto parsed = WebhookAddress::parse(hookAddress);
            ASSERT_TRUE(std::holds_alternative<WebhookAddress>(parsed));
            webhook().save(std::get<WebhookAddress>(parsed));
        }
        ServerProcess server(std::filesystem::path(quorvel::testpaths::binaries()) / "quorvel-server",
                             environment(), home.path() / "errors.txt");
        ASSERT_TRUE(server.started());
        // Answered once the database is open; the start's own install of the agent is waited for,
        // so that the apply below is the last one.
        ASSERT_EQ(server.ask("root")["result"]["mode"], "onboarding");
        ASSERT_TRUE(eventually(
            [&] { return testfiles::text(systemd() / "calls").find("restart") != std::string::npos; }));
        std::string input;
        for (const std::string& line : action.lines)
            input += line + "\n";
        ASSERT_TRUE(server.write(input));
        server.closeInput();
        const std::string rest = server.readRest();
        EXPECT_EQ(server.wait(), std::optional<int>(0)) << testfiles::text(home.path() / "errors.txt");
        EXPECT_NE(rest.find(R"({"id":10,"result":{"done":true}})"), std::string::npos) << rest;
        action.kept(*this);
    }
}

}  // namespace SettingsActionsEndTests
