/*
 * Checks two decisions that depend on the build kind and on where the app lies: what to do about
 * the launch agent, and whether to offer to move the app. Both are called with plain values, so
 * nothing is installed or moved here. The agent's decision also weighs what is installed now and
 * which agent program is at hand.
 */
#include "QuorvelCore/Runtime/AgentSetup.h"

#include <gtest/gtest.h>

#include "QuorvelCore/Records/Runtime/AppMove.h"

using namespace quorvel;

TEST(AgentSetup, InstallsRepairsOrLeavesTheAgentAlone) {
    using Action = AgentSetup::Action;
    const std::string agent = "/usr/lib/keldra/quorvel-agent";
    // Both are set for 6:30 and differ only in the program path, so the path alone decides between
    // leaving the agent alone and repairing it.
    const LaunchAgent::Installed here{agent, {6, 30}};
    const LaunchAgent::Installed other{"/opt/old/quorvel-agent", {6, 30}};
    const struct {
        std::string what;
        BuildKind build;
        AppPlacement placement;
        std::optional<LaunchAgent::Installed> installed;
        std::optional<std::string> program;
        // A first install gets 9:07, while a repair carries over the installed time: an agent at
        // the old path set for 21:30 is repaired for 21:30, not reset to 9:07.
        Action action;
    } cases[] = {
        {"nothing installed", BuildKind::release, AppPlacement::applications(), std::nullopt, agent,
         Action::install({9, 7})},
        {"this program installed", BuildKind::release, AppPlacement::applications(), here, agent,
         Action::none()},
        {"another program, repaired at its own time", BuildKind::release, AppPlacement::applications(), other,
         agent, Action::repair({6, 30})},
        {"owner build", BuildKind::owner, AppPlacement::applications(), std::nullopt, agent, Action::none()},
        {"elsewhere", BuildKind::release, AppPlacement::elsewhere("Downloads"), std::nullopt, agent,
         Action::none()},
        {"no agent program", BuildKind::release, AppPlacement::applications(), other, std::nullopt,
         Action::none()},
        {"no agent program, nothing installed", BuildKind::release, AppPlacement::applications(),
         std::nullopt, std::nullopt, Action::none()},
        {"translocated", BuildKind::release, AppPlacement::translocated(), other, agent, Action::none()},
        {"unbundled", BuildKind::release, AppPlacement::unbundled(), std::nullopt, agent, Action::none()},
        {"installed for 21:30, repaired for 21:30", BuildKind::release, AppPlacement::applications(),
         LaunchAgent::Installed{"/opt/old/quorvel-agent", {21, 30}}, agent, Action::repair({21, 30})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AgentSetup::action(c.build, c.placement, c.installed, c.program), c.action) << c.what;
}

TEST(AppMove, OffersOnceForAReleaseBuildOutsideItsPlace) {
    EXPECT_TRUE(AppMove::offers(BuildKind::release, AppPlacement::translocated(), false));
    EXPECT_TRUE(AppMove::offers(BuildKind::release, AppPlacement::elsewhere("Downloads"), false));
    // Same build and placement as the line above; the last argument alone turns the offer off.
    EXPECT_FALSE(AppMove::offers(BuildKind::release, AppPlacement::elsewhere("Downloads"), true));
    EXPECT_FALSE(AppMove::offers(BuildKind::owner, AppPlacement::translocated(), false));
    EXPECT_FALSE(AppMove::offers(BuildKind::release, AppPlacement::applications(), false));
    EXPECT_FALSE(AppMove::offers(BuildKind::release, AppPlacement::unbundled(), false));
}
