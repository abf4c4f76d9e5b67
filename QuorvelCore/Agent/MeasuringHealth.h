#pragma once
// Why background measuring stopped, as one problem and the one fix the interface offers for it.
//
// The rules are pure functions of a snapshot of facts (the agent's installation and systemd state,
// where its program should be, its last report, the end of the last run, the time now); gathering
// the facts is the caller's job. Problems compare field by field, so a caller can tell a changed
// problem from the same one.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/Agent/AgentReport.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Measurement/MeasuringProblem.h"
#include "QuorvelCore/Records/Runtime/AppPlacement.h"
#include "QuorvelCore/Runtime/BackgroundApproval.h"
#include "QuorvelCore/Runtime/LaunchAgent.h"

namespace quorvel {

struct MeasuringFacts {
    AppPlacement placement = AppPlacement::applications();
    std::optional<std::string> installedProgram;  // the program the installation runs; absent: none
    std::optional<std::string> expectedProgram;   // where this application's agent is; absent: not there
    bool programExists = false;                   // the installed program names an executable file
    bool loaded = false;                          // systemd has the timer loaded and enabled
    bool running = false;                         // a run of the agent is going on
    std::optional<int32_t> lastExit;              // exit status of the last finished run
    BackgroundApproval approval = BackgroundApproval::unknown;
    std::optional<AgentReport> report;  // the agent's last stored report
    std::optional<Instant> lastRun;     // when the last finished measuring run ended
    Instant now{};

    // The facts of what LaunchAgent read, with the rest passed through.
    static MeasuringFacts from(const LaunchAgent::Facts& launchd, AppPlacement placement,
                               std::optional<std::string> expectedProgram, std::optional<AgentReport> report,
                               std::optional<Instant> lastRun, Instant now);

    bool operator==(const MeasuringFacts&) const = default;
};

namespace MeasuringHealth {

// Nothing measured for more than this (26 hours) counts as silent.
inline constexpr std::chrono::seconds silentAfter{93'600};

// The first problem the facts show, or nothing when background measuring is healthy.
std::optional<MeasuringProblem> problem(const MeasuringFacts& facts);

}  // namespace MeasuringHealth

}  // namespace quorvel
