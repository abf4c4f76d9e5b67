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
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "programs/ReplayHome.h"
#include "support/ScopedVariable.h"

namespace AgentWebhookTests {

using namespace quorvel;
using namespace quorvel::testing;

const std::string hookAddress = "https://hooks.slack.com/services/T0/B0/x";

// A home whose own app moved since yesterday, so the day has a notice to post.
struct HookHome {
    ReplayHome home{"keldra-agent-webhook"};
    ScopedVariable homeVariable{"HOME", home.path().string()};
    ScopedVariable config{"XDG_CONFIG_HOME", (home.path() / "config").string()};
    ScopedVariable data{"XDG_DATA_HOME", (home.path() / "data").string()};
    ScopedVariable moved{"QUORVEL_DATA_DIR", std::nullopt};
    Instant start = earlyToday();
    Day day = Day::of(start, Calendar::utc());

    HookHome() {
        const std::vector<ReplayPair> pairs = home.seed(day, true);
        const auto mine =
            std::find_if(pairs.begin(), pairs.end(), [](const ReplayPair& pair) { return pair.rank; });
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
        for (TrackedApp app : db->apps()) {
            if (app.id == mine->app) {
                app.isMine = true;
                db->upsert(app);
            }
        }
        ObservationStore::record(
            *db, observationOf(day.adding(-1), mine->app, mine->phrase, RankObservation::final,
                               ObservationStatus::measured(*mine->rank + 20, std::nullopt, std::nullopt),
                               start - std::chrono::hours(20), "play"));
    }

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
