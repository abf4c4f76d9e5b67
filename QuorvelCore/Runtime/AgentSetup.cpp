/*
 * Decides what to do about the background agent and returns it as a value, changing nothing
 * itself.
 */
#include "QuorvelCore/Runtime/AgentSetup.h"

namespace quorvel::AgentSetup {

Action action(BuildKind build, const AppPlacement& placement,
              const std::optional<LaunchAgent::Installed>& installed,
              const std::optional<std::string>& agentExecutable) {
    if (build != BuildKind::release || placement.kind() != AppPlacement::Kind::applications ||
        !agentExecutable)
        return Action::none();
    if (!installed)
        return Action::install(LaunchAgent::Schedule::standard());
    if (installed->program == *agentExecutable)
        return Action::none();
    // Another program is installed: its schedule is passed on, so a user's 08:30 isn't reset to
    // the standard time.
    return Action::repair(installed->schedule);
}

}  // namespace quorvel::AgentSetup
