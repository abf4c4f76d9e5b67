#pragma once
// A failure of the agent units, as its short text reads it. LaunchAgent::Error carries one.
namespace quorvel {

struct LaunchAgentProblem {
    enum class Kind {
        launchctl,  // a systemctl step failed
        badTime,    // hour or minute out of range
        notLoaded,  // after installing, systemd does not report the timer loaded and enabled
    };

    Kind kind = Kind::launchctl;

    bool operator==(const LaunchAgentProblem&) const = default;
};

}  // namespace quorvel
