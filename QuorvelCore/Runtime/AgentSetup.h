#pragma once
// Whether quorvel-server installs, repairs or leaves alone the background agent's daily run.
#include <optional>
#include <string>
#include <variant>

#include "QuorvelCore/Records/Runtime/AppPlacement.h"
#include "QuorvelCore/Records/Runtime/BuildKind.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"

namespace quorvel::AgentSetup {

struct Action {
    enum class Kind { install, repair, none };
    Kind kind = Kind::none;
    LaunchAgent::Schedule schedule{};  // the daily time of install and repair

    static Action install(LaunchAgent::Schedule schedule) { return {Kind::install, schedule}; }
    // Runs another program: reinstall at the time the user chose.
    static Action repair(LaunchAgent::Schedule schedule) { return {Kind::repair, schedule}; }
    static Action none() { return {}; }
    bool operator==(const Action&) const = default;
};

// Only a release build in its usual place with its agent program beside it touches the units: a
// missing agent is installed at 09:07, one that runs another program is repaired at its own time.
Action action(BuildKind build, const AppPlacement& placement,
              const std::optional<LaunchAgent::Installed>& installed,
              const std::optional<std::string>& agentExecutable);

}  // namespace quorvel::AgentSetup
