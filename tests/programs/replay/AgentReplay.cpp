// agent-replay: quorvel-agent's launch with the network replaced by recorded store answers, for the
// tests that run a whole background day, kill it and start it again. It builds the runtime as the
// agent does, runs one agent job ("agent-replay run [--trigger ...]") and exits with the agent's codes:
// 0 done, 1 failed, 64 wrong usage.
//
// KELDRA_REPLAY_START (an ISO 8601 instant) gives the job's sleeper and its runner's clock one
// virtual clock starting there, so the job's waits for the later samples of the day take no time;
// store requests are still paced on the real clock. KELDRA_REPLAY_TRACE (any value) logs every request.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/AgentJob.h"
#include "QuorvelCore/AgentReport.h"
#include "QuorvelCore/DataPaths.h"
#include "QuorvelCore/HealthMarks.h"
#include "QuorvelCore/Keychain.h"
#include "QuorvelCore/Linux.h"
#include "QuorvelCore/Log.h"
#include "QuorvelCore/NotificationSink.h"
#include "QuorvelCore/RunRecords.h"
#include "QuorvelCore/Runtime.h"
#include "QuorvelCore/Sleeper.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Time.h"
#include "programs/RecordedTransport.h"

namespace {

using namespace quorvel;
namespace fs = std::filesystem;

constexpr double busyTimeout = 60;
enum ExitCode { done = 0, failed = 1, wrongUsage = 64 };

std::string stamp() {
    return iso8601(std::chrono::time_point_cast<std::chrono::seconds>(now()));
}
void stamped(const std::string& text) {
    Log::line(fmt::format("{} {}", stamp(), text));
}

AgentLaunchEnd launchEnd(std::shared_ptr<NotificationSink> sink) {
    return AgentLaunchEnd{std::make_shared<PreferencesHealthMarks>(), std::move(sink), now(),
                          Calendar::current()};
}

// The same file and streams as the agent's log.
void logToFile() {
    const fs::path folder = DataPaths::live().logs;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const std::string path = (folder / "agent.log").string();
    if (std::freopen(path.c_str(), "a", stdout))
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (std::freopen(path.c_str(), "a", stderr))
        std::setvbuf(stderr, nullptr, _IOLBF, 0);
    Log::useStream(Log::Stream::standardOutput);
}

// The recorded answers the replayed stores give; every other request answers 404.
std::shared_ptr<testing::RecordedTransport> recordedStores() {
    const fs::path stores = KELDRA_STORE_FIXTURES;
    const fs::path fixtures = KELDRA_FIXTURES;
    auto transport = std::make_shared<testing::RecordedTransport>();
    transport->answer("play.google.com", "/store/search", {{"q", "panda"}, {"gl", "US"}},
                      stores / "play-search" / "panda-en-us-2026.html",
                      {{"Content-Type", "text/html; charset=utf-8"}});
    transport->answer("play.google.com", "/store/search", {{"q", "where am i"}, {"gl", "US"}},
                      stores / "play-search" / "where-am-i-en-us-2026.html",
                      {{"Content-Type", "text/html; charset=utf-8"}});
    transport->answer("search.itunes.apple.com", "/WebObjects/MZStore.woa/wa/search",
                      {{"term", "habit tracker"}}, fixtures / "appstore-native" / "search-small.json",
                      {{"Content-Type", "application/json"}});
    transport->answer("search.itunes.apple.com", "/WebObjects/MZStore.woa/wa/search",
                      {{"term", "photo editor"}}, fixtures / "appstore-native" / "search-250.json",
                      {{"Content-Type", "application/json"}});
    // Icons: the smallest image the icon cache keeps, whatever the address.
    for (const char* host : {".mzstatic.com", ".googleusercontent.com", ".ggpht.com"})
        transport->answer(host, "", {}, fixtures / "images" / "icon-16x16.png",
                          {{"Content-Type", "image/png"}});
    // KELDRA_REPLAY_TRACE: a log line for every request, so tests can tell how far a launch has come.
    if (const char* trace = std::getenv("KELDRA_REPLAY_TRACE"); trace && *trace)
        transport->onSend([](const HTTPRequest& request) {
            Log::line(fmt::format("request {} {}", request.method, request.url));
        });
    return transport;
}

[[noreturn]] void failedEnd(const std::string& why) {
    stamped(fmt::format("error: {}", why));
    launchEnd(std::make_shared<LogSink>()).failed(why);
    std::exit(failed);
}

}  // namespace

int main(int argc, char** argv) {
    Linux::keepFilesPrivate();
    logToFile();

    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (arguments.empty() || arguments[0] != "run") {
        Log::line("usage: agent-replay run [--trigger schedule|login|interval|manual]");
        return wrongUsage;
    }
    RunTrigger trigger = RunTrigger::schedule;
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--trigger") {
            const std::optional<RunTrigger> named = parseRunTrigger(arguments[i + 1]);
            if (!named) {
                Log::line(fmt::format("unknown trigger: {}", arguments[i + 1]));
                return wrongUsage;
            }
            trigger = *named;
            break;
        }
    }

    std::shared_ptr<VirtualSleeper> clock;
    if (const char* start = std::getenv("KELDRA_REPLAY_START"); start && *start) {
        const std::optional<Instant> instant = parseISO8601(start);
        if (!instant) {
            Log::line(fmt::format("unreadable KELDRA_REPLAY_START: {}", start));
            return wrongUsage;
        }
        clock = std::make_shared<VirtualSleeper>(*instant);
    }

    std::shared_ptr<NotificationSink> sink = std::make_shared<LogSink>();
    const std::shared_ptr<testing::RecordedTransport> stores = recordedStores();
    const TransportMaker transports = [stores](double, double) -> std::shared_ptr<HTTPTransport> {
        return stores;
    };

    std::optional<Runtime> runtime;
    try {
        runtime = Runtime::live(DataPaths::live(), Calendar::current(), busyTimeout, transports);
    } catch (...) {
        failedEnd(Strings::Errors::plain(std::current_exception()));
    }
    stamped(fmt::format("start ({})", storedValue(trigger)));
    launchEnd(sink).started();

    AgentJob job = runtime->agentJob(sink);
    if (clock) {
        job.sleeper = clock;
        job.runner.now = [clock] { return clock->now(); };
    }

    AgentOutcome outcome;
    try {
        outcome = job.run(trigger);
    } catch (...) {
        failedEnd(Strings::Errors::plain(std::current_exception()));
    }
    std::string line = fmt::format("done: {} runs", outcome.runs);
    if (outcome.stoppedOffline)
        line += ", stopped offline";
    if (outcome.lockHeld)
        line += ", another measurement was running";
    stamped(line);
    launchEnd(sink).ran(outcome, Keychain::Reads::process().refusals);
    return done;
}
