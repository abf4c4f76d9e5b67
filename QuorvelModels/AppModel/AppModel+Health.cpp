/*
 * Works out whether background measuring has a problem and keeps the answer in the model's
 * observed state. checkBackground() reads the service facts and the end of the last measurement
 * off the main thread, adds the agent's report, the placement and the agent's path, and hands them
 * to MeasuringHealth as one set of facts. The service facts stay in `launchd` between calls, so a
 * call without `system` reuses them. checkAlone() holds the model for a check that runs by itself.
 */
#include <unistd.h>

#include <system_error>

#include "QuorvelCore/Agent/AgentReport.h"
#include "QuorvelCore/Agent/MeasuringHealth.h"
#include "QuorvelCore/Base/Error.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/MainTask.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelModels/AppModel/AppModel.h"

namespace quorvel {

bool AppModel::agentSwitchedOff(const std::map<std::string, std::string>& environment) {
    return environment.contains("QUORVEL_SNAPSHOT") || environment.contains("QUORVEL_PERF");
}

std::optional<std::string> AppModel::agentExecutable() const {
    std::filesystem::path server;
    if (site_.serverExecutable) {
        server = *site_.serverExecutable;
    } else if (std::optional<std::filesystem::path> self = Linux::ownExecutable()) {
        server = *self;
    } else {
        return std::nullopt;
    }
    const std::filesystem::path agent = server.parent_path() / "quorvel-agent";
    // With the error code overload a path that cannot be examined counts as no agent instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(agent, error) || ::access(agent.c_str(), X_OK) != 0)
        return std::nullopt;
    return agent.string();
}

// With no earlier check one is due at once; otherwise a gap of exactly 300 seconds is not yet due
// and 301 is.
bool AppModel::systemCheckDue(const std::optional<Instant>& last, Instant now) {
    return !last || now - *last > std::chrono::seconds(300);
}

MainTask<void> AppModel::checkBackground(bool system) {
    const DataPaths::Environment environment = Linux::environment();
    if (agentSwitchedOff(environment) || DataPaths::isCopy(environment) || !runtime_)
        co_return;
    if (system || !launchd) {
        // Set before asking, so that refreshes during the ask do not ask again.
        lastBackgroundCheck = now();
        launchd = co_await offMain([] { return LaunchAgent::Facts::read(); });
    }
    const QuorvelDatabase* db = runtime_->db.get();
    const std::optional<Instant> lastRun = co_await offMain([db] {
        return orElse(
            "reading the end of the last measurement", [db] { return db->lastMeasurementEnded(); },
            [](std::exception_ptr) { return std::optional<Instant>(); });
    });
    const std::optional<AgentReport> report = AgentReports::read(PreferencesHealthMarks());
    const MeasuringFacts facts = MeasuringFacts::from(launchd.value_or(LaunchAgent::Facts::unknown()),
                                                      placement_, agentExecutable(), report, lastRun, now());
    std::optional<MeasuringProblem> problem = MeasuringHealth::problem(facts);
    // Compared untracked and assigned only when the answer differs, so a repeated check with the
    // same result writes nothing.
    if (measuringProblem().untracked() != problem)
        measuringProblem() = std::move(problem);
}

MainTask<void> AppModel::checkAlone(std::shared_ptr<AppModel> model, bool system) {
    co_await model->checkBackground(system);
}

}  // namespace quorvel
