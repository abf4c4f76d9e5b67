// The chat webhook through the agent's wiring: a replayed day whose own app moved posts its notice to
// the webhook the settings page shows, and a launch that finds a webhook secret the page does not
// show (a save or removal killed between its writes) settles it before any notice could go there.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "programs/MovedAppHome.h"
#include "support/ScopedVariable.h"

namespace AgentWebhookTests {

using namespace quorvel;
using namespace quorvel::testing;

const std::string hookAddress = "https://hooks.slack.com/services/T0/B0/x";

struct HookHome : MovedAppHome {
    HookHome() : MovedAppHome("keldra-agent-webhook") {}

    static WebhookSettings settings() {
        return WebhookSettings{std::make_shared<KeychainStore>(), std::make_shared<PreferencesHealthMarks>()};
    }
    // The requests of the launch to the webhook's host.
    std::vector<std::string> posted() const {
        std::vector<std::string> found;
        for (const std::string& line : home.logLines())
            if (line.find("request POST https://hooks.slack.com/") != std::string::npos)
                found.push_back(line);
        return found;
    }
};

TEST(AgentWebhook, ALaunchPostsOnlyToTheWebhookThePageShows) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "the page shows the webhook" : "a secret with no mark");
        HookHome hook;
        KeychainStore().set(hookAddress, WebhookSettings::account);
        if (shown)
            PreferencesHealthMarks().set(WebhookSettings::encode(WebhookShown{"slack", "hooks.slack.com"}),
                                         WebhookSettings::shownKey);
        const AgentExit exit =
            runProcess(hook.home.replayCommand(),
                       hook.home.replayEnvironment(hook.start, {{"KELDRA_REPLAY_TRACE", "1"}}),
                       hook.home.terminal(), 90);
        ASSERT_EQ(exit.code, 0) << testfiles::text(hook.home.log());
        EXPECT_EQ(hook.posted().empty(), !shown) << testfiles::text(hook.home.log());
        EXPECT_EQ(KeychainStore().get(WebhookSettings::account).has_value(), shown);
        EXPECT_EQ(HookHome::settings().shown().has_value(), shown);
    }
}

}  // namespace AgentWebhookTests
