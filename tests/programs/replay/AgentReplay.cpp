// agent-replay: quorvel-agent's launch (AgentLaunch, the same sequence as the program) with the
// network replaced by recorded store answers, for the tests that run a whole background day, kill it
// and start it again. Same command line, lines and exit codes as quorvel-agent.
//
// KELDRA_REPLAY_START (an ISO 8601 instant) gives the job's sleeper and its runner's clock one
// virtual clock starting there, so the job's waits for the later samples of the day take no time;
// store requests are still paced on the real clock. KELDRA_REPLAY_TRACE (any value) logs every request.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Agent/AgentJob.h"
#include "QuorvelCore/Agent/AgentLaunch.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "QuorvelCore/Base/Time.h"
#include "programs/RecordedTransport.h"

namespace {

using namespace quorvel;
namespace fs = std::filesystem;

// The recorded answers the replayed stores give; every other request answers 404. With
// KELDRA_REPLAY_FIXTURES the answers come from that folder instead (the tests' altered copies, laid
// out as the fixture folders), and Google Play answers a term in any country.
std::shared_ptr<testing::RecordedTransport> recordedStores() {
    const char* altered = std::getenv("KELDRA_REPLAY_FIXTURES");
    const bool moved = altered && *altered;
    const fs::path stores = moved ? fs::path(altered) : fs::path(KELDRA_STORE_FIXTURES);
    const fs::path fixtures = moved ? fs::path(altered) : fs::path(KELDRA_FIXTURES);
    const auto playQuery = [moved](const char* term) -> std::map<std::string, std::string> {
        if (moved)
            return {{"q", term}};
        return {{"q", term}, {"gl", "US"}};
    };
    auto transport = std::make_shared<testing::RecordedTransport>();
    transport->answer("play.google.com", "/store/search", playQuery("panda"),
                      stores / "play-search" / "panda-en-us-2026.html",
                      {{"Content-Type", "text/html; charset=utf-8"}});
    transport->answer("play.google.com", "/store/search", playQuery("where am i"),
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

}  // namespace

int main(int argc, char** argv) {
    AgentLaunch::Seams seams;
    const std::shared_ptr<testing::RecordedTransport> stores = recordedStores();
    seams.transports = [stores](double, double) -> std::shared_ptr<HTTPTransport> { return stores; };
    if (const char* start = std::getenv("KELDRA_REPLAY_START"); start && *start) {
        const std::optional<Instant> instant = parseISO8601(start);
        if (!instant) {
            Log::line(fmt::format("unreadable KELDRA_REPLAY_START: {}", start));
            return AgentLaunch::wrongUsage;
        }
        auto clock = std::make_shared<VirtualSleeper>(*instant);
        seams.adjust = [clock](AgentJob& job) {
            job.sleeper = clock;
            job.runner.now = [clock] { return clock->now(); };
        };
    }
    return AgentLaunch::run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), seams);
}
