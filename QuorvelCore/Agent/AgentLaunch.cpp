#include "QuorvelCore/Agent/AgentLaunch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

#include "QuorvelCore/Agent/AgentLog.h"
#include "QuorvelCore/Agent/AgentReport.h"
#include "QuorvelCore/Alerts/RelaySink.h"
#include "QuorvelCore/Alerts/WebhookSender.h"
#include "QuorvelCore/Alerts/WebhookSettings.h"
#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Base/OwnedFile.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Measurement/NotificationSink.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/AgentJob.h"
#include "QuorvelCore/Secrets/Keychain.h"
#include "QuorvelCore/Secrets/KeychainStore.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel::AgentLaunch {

namespace {

constexpr std::string_view usage =
    "usage: quorvel-agent run [--trigger schedule|login|interval|manual] | quorvel-agent notifications";
// What a person at a terminal reads: with --help on standard output, after a command line the agent does
// not know on standard error, before both streams go to agent.log.
constexpr std::string_view help =
    "usage: quorvel-agent run [--trigger schedule|login|interval|manual] | quorvel-agent notifications\n"
    "       quorvel-agent set-service-token | quorvel-agent --help\n"
    "\n"
    "  run                 measures the day once, as the daily systemd timer does (--trigger says what\n"
    "                      started it; schedule when not given)\n"
    "  notifications       answers \"allowed\" (notices may be shown)\n"
    "  set-service-token   stores the token of Keldra's service, read as one line from standard input;\n"
    "                      the AI proposals, local words, app ideas, alert e-mails and measurement\n"
    "                      backup use it\n"
    "  --help              prints this\n"
    "\n"
    "run and notifications write their lines to agent.log in the data folder's logs folder\n"
    "(~/.local/share/app.keldra/Logs, or logs in the folder QUORVEL_DATA_DIR names).\n";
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

void stamped(std::string_view text) {
    Log::line(fmt::format("{} {}", stamp(), text));
}

// A webhook secret the settings page does not show (a save or removal stopped between its writes)
// is settled before any notice could go to it.
void settleWebhook() {
    const WebhookSettings settings{std::make_shared<KeychainStore>(),
                                   std::make_shared<PreferencesHealthMarks>()};
    orElse(
        "Settling the chat webhook", [&] { settings.settle(); }, [](std::exception_ptr) {});
}

// The notices' side of agent.log, one for the whole launch: each notice is written once, however many
// times the job offers it again.
std::shared_ptr<NotificationSink> launchLog() {
    static const std::shared_ptr<NotificationSink> sink = std::make_shared<AgentLog::OnceSink>();
    return sink;
}

// The sink every notice of the launch goes to: agent.log and, when the user set one, the chat webhook.
std::shared_ptr<NotificationSink> makeSink(const TransportMaker& transports) {
    WebhookSettings settings{std::make_shared<KeychainStore>(), std::make_shared<PreferencesHealthMarks>()};
    WebhookSender webhook(std::move(settings), transports(webhookRequestTimeout, webhookResourceTimeout),
                          webhookTimeout);
    return std::make_shared<RelaySink>(launchLog(), std::move(webhook));
}

AgentLaunchEnd launchEnd(std::shared_ptr<NotificationSink> sink) {
    return AgentLaunchEnd{std::make_shared<PreferencesHealthMarks>(), std::move(sink), now(),
                          Calendar::current()};
}

void logRefusals() {
    for (const Keychain::Refusal& refusal : Keychain::Reads::process().refusals)
        stamped(fmt::format("the Keychain refused {} ({})", refusal.account, refusal.status));
}

// Standard output and standard error both append to agent.log, line by line. The data folder is
// checked before the log is opened in it, and the log is opened before either stream is replaced:
// when it cannot be used, both streams stay as they were and say why.
void logToFile() {
    // Launches overlap and share the file: each line says whose it is.
    Log::tagWithProcessID(true);
    const DataPaths paths = DataPaths::live();
    const std::string path = (paths.logs / "agent.log").string();
    try {
        paths.ensureLogs();
    } catch (const std::exception& error) {
        Log::line(fmt::format("{} isn't used: {}", path, error.what()));
        return;
    }
    // Never through a link, and never a file someone else made; moved aside once it is large.
    int fd = -1;
    try {
        fd = AgentLog::open(path);
    } catch (const FileError& error) {
        Log::line(
            fmt::format("{} couldn't be opened: {}", path, std::generic_category().message(error.code())));
        return;
    } catch (const DataFolderError& error) {
        Log::line(fmt::format("{} isn't used: {}", path, Strings::Errors::plain(error)));
        return;
    }
    struct stat status {};
    if (fd == AgentLog::notAFile || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd != AgentLog::notAFile)
            ::close(fd);
        Log::line(fmt::format("{} isn't used: it is not a file", path));
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(fd, STDOUT_FILENO);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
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

// Runs on the watchdog's thread when the job outlasts its limit: writes its line, records the failure
// with a sink of its own, waiting at most a little while, and ends the process. What holds the job up
// may be the preferences' lock, so the line's language comes from no preference: the process language
// when it was decided before, else `fallback`, worked out before the watchdog was armed.
[[noreturn]] void stopTooLong(UILanguage fallback, const TransportMaker& transports) {
    const UILanguage language = Strings::decidedProcessLanguage().value_or(fallback);
    const std::string why =
        Strings::scoped.withValue(language, [] { return Strings::Health::tookTooLong(); });
    stamped(fmt::format("stopped: {}", why));
    auto recorded = std::make_shared<std::binary_semaphore>(0);
    Task::detached([language, why, recorded, transports] {
        Strings::scoped.withValue(language, [&] { launchEnd(makeSink(transports)).failed(why); });
        recorded->release();
    });
    recorded->try_acquire_for(recordingGrace);
    std::_Exit(stoppedByWatchdog);
}

// Records a launch that failed; answers its exit code.
int failedEnd(const std::string& why, const TransportMaker& transports) {
    stamped(fmt::format("error: {}{}", why, Strings::Errors::detail(std::current_exception())));
    logRefusals();
    launchEnd(makeSink(transports)).failed(why);
    return failed;
}

}  // namespace

int run(const std::vector<std::string>& arguments, const Seams& seams) {
    const std::string_view command = arguments.empty() ? std::string_view() : std::string_view(arguments[0]);
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(help.data(), stdout);
        return done;
    }
    if (command != "run" && command != "notifications")
        std::fputs(help.data(), stderr);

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
    // The job stops waiting for its e-mails early enough for the launch to end before the watchdog.
    const auto mailDeadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seams.timeLimit)) -
                              recordingGrace;
    Watchdog watchdog(seams.timeLimit,
                      [fallback = Strings::environmentLanguage(), transports = seams.transports] {
                          stopTooLong(fallback, transports);
                      });
    // Under the watchdog: settling waits for the preferences' lock.
    settleWebhook();

    std::optional<Runtime> runtime;
    try {
        runtime = Runtime::live(DataPaths::live(), Calendar::current(), busyTimeout, seams.transports,
                                seams.sleeper);
    } catch (...) {
        logUnexpected("Launch");
        const int code = failedEnd(Strings::Errors::plain(std::current_exception()), seams.transports);
        watchdog.cancel();
        return code;
    }
    stamped(fmt::format("start ({})", storedValue(*trigger)));
    launchEnd(sink).started();

    AgentOutcome outcome;
    try {
        AgentJob job = runtime->agentJob(sink);
        job.mailDeadline = mailDeadline;
        outcome = job.run(*trigger);
    } catch (...) {
        logUnexpected("Launch");
        const int code = failedEnd(Strings::Errors::plain(std::current_exception()), seams.transports);
        watchdog.cancel();
        return code;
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
