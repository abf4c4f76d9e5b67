#include "QuorvelCore/Agent/AgentLaunch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Agent/AgentJob.h"
#include "QuorvelCore/Agent/AgentReport.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Runtime/DataPaths.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Runtime/Secrets/Keychain.h"
#include "QuorvelCore/Runtime/Secrets/KeychainStore.h"
#include "QuorvelCore/Runtime/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Alerts/NotificationSink.h"
#include "QuorvelCore/Alerts/RelaySink.h"
#include "QuorvelCore/Measurement/RunRecords.h"
#include "QuorvelCore/Strings/AgentProgram.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Alerts/WebhookSender.h"
#include "QuorvelCore/Alerts/WebhookSettings.h"

namespace quorvel::AgentLaunch {

namespace {

constexpr std::string_view usage =
    "usage: quorvel-agent run [--trigger schedule|login|interval|manual] | quorvel-agent notifications";
constexpr double busyTimeout = 60;
// The chat webhook's transport waits 10 s for an answer and 15 s for the whole request; the sender
// gives up on a delivery after 15 s.
constexpr double webhookRequestTimeout = 10;
constexpr double webhookResourceTimeout = 15;
constexpr double webhookTimeout = 15;
// How long the watchdog waits for the failure to be recorded before it ends the process.
constexpr auto recordingGrace = std::chrono::seconds(20);

// The seconds-precise UTC stamp at the head of each line the program writes itself.
std::string stamp() {
    return iso8601(std::chrono::time_point_cast<std::chrono::seconds>(now()));
}

void stamped(std::string_view text) { Log::line(fmt::format("{} {}", stamp(), text)); }

// The sink every notice of the launch goes to: agent.log and, when the user set one, the chat webhook.
std::shared_ptr<NotificationSink> makeSink(const TransportMaker& transports) {
    WebhookSettings settings{std::make_shared<KeychainStore>(), std::make_shared<PreferencesHealthMarks>()};
    WebhookSender webhook(std::move(settings), transports(webhookRequestTimeout, webhookResourceTimeout),
                          webhookTimeout);
    return std::make_shared<RelaySink>(std::make_shared<LogSink>(), std::move(webhook));
}

AgentLaunchEnd launchEnd(std::shared_ptr<NotificationSink> sink) {
    return AgentLaunchEnd{std::make_shared<PreferencesHealthMarks>(), std::move(sink), now(), Calendar::current()};
}

void logRefusals() {
    for (const Keychain::Refusal& refusal : Keychain::Reads::process().refusals)
        stamped(fmt::format("the Keychain refused {} ({})", refusal.account, refusal.status));
}

// Standard output and standard error both append to agent.log, line by line.
void logToFile() {
    const std::filesystem::path folder = DataPaths::live().logs;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (folder / "agent.log").string();
    if (std::freopen(path.c_str(), "a", stdout))
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (std::freopen(path.c_str(), "a", stderr))
        std::setvbuf(stderr, nullptr, _IOLBF, 0);
    Log::useStream(Log::Stream::standardOutput);
}

// The trigger of a "run" command line, or the exit code of a wrong one.
std::optional<RunTrigger> triggerOf(const std::vector<std::string>& arguments, int& exitCode) {
    RunTrigger trigger = RunTrigger::schedule;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--trigger")
            continue;
        if (i + 1 < arguments.size()) {
            const std::optional<RunTrigger> named = parseRunTrigger(arguments[i + 1]);
            if (!named) {
                Log::line(fmt::format("unknown trigger: {}", arguments[i + 1]));
                exitCode = wrongUsage;
                return std::nullopt;
            }
            trigger = *named;
        }
        break;
    }
    return trigger;
}

// Runs on the watchdog's thread when the job outlasts its limit: records the failure with a sink of
// its own, waiting at most a little while, and ends the process.
[[noreturn]] void stopTooLong(const TransportMaker& transports) {
    const std::string why = Strings::Health::tookTooLong();
    stamped(fmt::format("stopped: {}", why));
    auto recorded = std::make_shared<std::binary_semaphore>(0);
    Task::detached([why, recorded, transports] {
        launchEnd(makeSink(transports)).failed(why);
        recorded->release();
    });
    recorded->try_acquire_for(recordingGrace);
    std::_Exit(stoppedByWatchdog);
}

[[noreturn]] void failedEnd(const std::string& why, const TransportMaker& transports) {
    stamped(fmt::format("error: {}", why));
    logRefusals();
    launchEnd(makeSink(transports)).failed(why);
    std::exit(failed);
}

}  // namespace

int run(const std::vector<std::string>& arguments, const Seams& seams) {
    Linux::keepFilesPrivate();
    logToFile();

    if (!arguments.empty() && arguments[0] == "notifications") {
        Log::line("allowed");
        return done;
    }
    if (arguments.empty() || arguments[0] != "run") {
        Log::line(usage);
        return wrongUsage;
    }
    int exitCode = done;
    const std::optional<RunTrigger> trigger = triggerOf(arguments, exitCode);
    if (!trigger)
        return exitCode;

    std::shared_ptr<NotificationSink> sink = makeSink(seams.transports);
    Watchdog watchdog(seams.timeLimit, [transports = seams.transports] { stopTooLong(transports); });

    std::optional<Runtime> runtime;
    try {
        runtime = Runtime::live(DataPaths::live(), Calendar::current(), busyTimeout, seams.transports,
                                seams.sleeper);
    } catch (...) {
        failedEnd(Strings::Errors::plain(std::current_exception()), seams.transports);
    }
    stamped(fmt::format("start ({})", storedValue(*trigger)));
    launchEnd(sink).started();

    AgentOutcome outcome;
    try {
        AgentJob job = runtime->agentJob(sink);
        outcome = job.run(*trigger);
    } catch (...) {
        failedEnd(Strings::Errors::plain(std::current_exception()), seams.transports);
    }
    std::string line = fmt::format("done: {} runs", outcome.runs);
    if (outcome.stoppedOffline)
        line += ", stopped offline";
    if (outcome.lockHeld)
        line += ", another measurement was running";
    stamped(line);
    logRefusals();
    launchEnd(sink).ran(outcome, Keychain::Reads::process().refusals);
    watchdog.cancel();
    return done;
}

}  // namespace quorvel::AgentLaunch
