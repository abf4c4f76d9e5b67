// agent-replay: quorvel-agent's launch (AgentLaunch, the same sequence as the program) with the
// network replaced by recorded store answers, for the tests that run a whole background day, kill it
// and start it again. Same command line, lines and exit codes as quorvel-agent.
//
// KELDRA_REPLAY_START (an ISO 8601 instant) gives the runtime one virtual clock starting there: the
// job's waits for the later samples of the day, the pacing of store requests, the retries and the
// breaker all jump instead of waiting. KELDRA_REPLAY_TRACE (any value) logs every request.
// KELDRA_REPLAY_HOLD_AT=N answers no request from the N-th on: each waits until the process is killed,
// and the N-th logs "held at request N" first, so a test can kill the launch at that point of its work.
// KELDRA_REPLAY_LATER (a folder laid out as KELDRA_REPLAY_FIXTURES) and KELDRA_REPLAY_LATER_FROM (an
// ISO 8601 instant of the virtual clock) answer the requests made from that instant on from that
// folder: a store that changes its answers in the middle of a day.
// KELDRA_REPLAY_NETWORK (any value) sends the requests over the real network instead of the recorded
// answers, for the tests on a machine without one. KELDRA_REPLAY_RELAY stands in for the maker's alert
// e-mail relay: "accept" answers every send as sent and logs "relay got <kind>" first; "hold" logs
// "relay holds <kind>" and never answers, so a test can kill the launch with a mail in flight.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "QuorvelCore/Agent/AgentLaunch.h"
#include "QuorvelCore/Alerts/AlertEmailClient.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/RecordedTransport.h"
#include "support/TestPaths.h"

namespace {

using namespace quorvel;
namespace fs = std::filesystem;

// The terms a folder answers, each by its file: "<term>.html" or "<term>.json", with "-" in the name
// for a space of the term.
std::vector<std::pair<std::string, fs::path>> termsIn(const fs::path& folder) {
    std::vector<std::pair<std::string, fs::path>> found;
    if (!fs::is_directory(folder))
        return found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string term = entry.path().stem().string();
        std::replace(term.begin(), term.end(), '-', ' ');
        found.emplace_back(term, entry.path());
    }
    return found;
}

// The recorded answers the replayed stores give; every other request answers 404. With
// KELDRA_REPLAY_FIXTURES the answers come from that folder instead (the tests' altered copies, laid
// out as the fixture folders), Google Play answers a term in any country, and the folder may add
// terms: each "appstore-native/terms/<term>.json" answers the App Store search of that term, each
// "appstore-web/terms/<term>.html" its web search page in any country and each
// "play-search/terms/<term>.html" its Google Play search in any country, with "-" in a file's name
// for a space of the term; each "play-search/countries/<country>/<term>.html" answers the Google Play
// search of that term in that country alone, and each "appstore-native/storefronts/<id>/<term>.json"
// the App Store search of that term in the storefront of that id alone, before any other answer.
std::shared_ptr<testing::RecordedTransport> recordedStores(const char* altered) {
    const bool moved = altered && *altered;
    const fs::path stores = moved ? fs::path(altered) : fs::path(quorvel::testpaths::storeFixtures());
    const fs::path fixtures = moved ? fs::path(altered) : fs::path(quorvel::testpaths::fixtures());
    const auto playQuery = [moved](const char* term) -> std::map<std::string, std::string> {
        if (moved)
            return {{"q", term}};
        return {{"q", term}, {"gl", "US"}};
    };
    auto transport = std::make_shared<testing::RecordedTransport>();
    if (moved && fs::is_directory(stores / "play-search" / "countries")) {
        for (const fs::directory_entry& country :
             fs::directory_iterator(stores / "play-search" / "countries")) {
            std::string code = country.path().filename().string();
            std::transform(code.begin(), code.end(), code.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            for (const auto& [term, file] : termsIn(country.path()))
                transport->answer("play.google.com", "/store/search", {{"q", term}, {"gl", code}}, file,
                                  {{"Content-Type", "text/html; charset=utf-8"}});
        }
    }
    if (moved && fs::is_directory(fixtures / "appstore-native" / "storefronts")) {
        for (const fs::directory_entry& storefront :
             fs::directory_iterator(fixtures / "appstore-native" / "storefronts")) {
            const std::string id = storefront.path().filename().string();
            for (const auto& [term, file] : termsIn(storefront.path()))
                transport->answer("search.itunes.apple.com", "/WebObjects/MZStore.woa/wa/search",
                                  {{"term", term}}, file, {{"Content-Type", "application/json"}},
                                  {{"X-Apple-Store-Front", id + ","}});
        }
    }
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
    if (moved) {
        for (const auto& [term, file] : termsIn(fixtures / "appstore-native" / "terms"))
            transport->answer("search.itunes.apple.com", "/WebObjects/MZStore.woa/wa/search",
                              {{"term", term}}, file, {{"Content-Type", "application/json"}});
        for (const auto& [term, file] : termsIn(fixtures / "appstore-web" / "terms"))
            transport->answer("apps.apple.com", "", {{"term", term}}, file,
                              {{"Content-Type", "text/html; charset=utf-8"}});
        for (const auto& [term, file] : termsIn(stores / "play-search" / "terms"))
            transport->answer("play.google.com", "/store/search", {{"q", term}}, file,
                              {{"Content-Type", "text/html; charset=utf-8"}});
    }
    // Autocomplete: every prefix gets the one recorded list of each store (the App Store's hints of
    // "pan", Google Play's suggestions of "pand"), so the day's popularity estimates have answers.
    if (!moved) {
        transport->answer("search.itunes.apple.com", "/WebObjects/MZSearchHints.woa/wa/hints", {},
                          fixtures / "plist" / "hints.xml", {{"Content-Type", "text/xml"}});
        transport->answer("play.google.com", "/_/PlayStoreUi/data/batchexecute", {{"rpcids", "IJ4APc"}},
                          stores / "play-autocomplete" / "pand-en-us-2026.txt",
                          {{"Content-Type", "application/json; charset=utf-8"}});
    }
    // Icons: the smallest image the icon cache keeps, whatever the address.
    for (const char* host : {".mzstatic.com", ".googleusercontent.com", ".ggpht.com"})
        transport->answer(host, "", {}, fixtures / "images" / "icon-16x16.png",
                          {{"Content-Type", "image/png"}});
    return transport;
}

// The number in a variable, or nothing when it is unset or not a whole number.
std::optional<long> numberIn(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value >= 0 ? std::optional<long>(value) : std::nullopt;
}

// KELDRA_REPLAY_TRACE and KELDRA_REPLAY_HOLD_AT: a log line for every request, so tests can tell
// how far a launch has come, and a launch whose requests go unanswered from a given one on.
// KELDRA_REPLAY_PAUSE_AT=N with KELDRA_REPLAY_PAUSE_FIFO (a FIFO's path): the N-th request logs
// "paused at request N", then waits until the test has opened the FIFO for writing and closed it,
// so that a test can change the data folder at that point of the launch's work.
void watchRequests(testing::RecordedTransport& transport) {
    const char* trace = std::getenv("KELDRA_REPLAY_TRACE");
    const bool tracing = trace && *trace;
    const std::optional<long> holdAt = numberIn("KELDRA_REPLAY_HOLD_AT");
    const std::optional<long> pauseAt = numberIn("KELDRA_REPLAY_PAUSE_AT");
    const char* fifo = std::getenv("KELDRA_REPLAY_PAUSE_FIFO");
    const std::string pauseFIFO = fifo ? fifo : "";
    if (!tracing && !holdAt && !(pauseAt && !pauseFIFO.empty()))
        return;
    auto sent = std::make_shared<std::atomic<long>>(0);
    transport.onSend([tracing, holdAt, pauseAt, pauseFIFO, sent](const HTTPRequest& request) {
        const long number = ++*sent;
        if (tracing)
            Log::line(fmt::format("request {} {}", request.method, request.url));
        if (pauseAt && number == *pauseAt && !pauseFIFO.empty()) {
            Log::line(fmt::format("paused at request {}", number));
            const int fd = ::open(pauseFIFO.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                char ignored[64];
                while (::read(fd, ignored, sizeof ignored) > 0) {
                }
                ::close(fd);
            }
        }
        if (holdAt && number >= *holdAt) {
            if (number == *holdAt)
                Log::line(fmt::format("held at request {}", *holdAt));
            for (;;)
                pause();
        }
    });
}

// The earlier answers until the clock reaches `from`, the later ones from then on.
class ChangingStores final : public HTTPTransport {
  public:
    ChangingStores(std::shared_ptr<HTTPTransport> earlier, std::shared_ptr<HTTPTransport> later, Instant from,
                   std::shared_ptr<Sleeper> clock)
        : earlier_(std::move(earlier)), later_(std::move(later)), from_(from), clock_(std::move(clock)) {}

    HTTPResponse send(const HTTPRequest& request) override {
        return (clock_->now() < from_ ? earlier_ : later_)->send(request);
    }

  private:
    std::shared_ptr<HTTPTransport> earlier_;
    std::shared_ptr<HTTPTransport> later_;
    Instant from_;
    std::shared_ptr<Sleeper> clock_;
};

// The alert e-mail relay in front of the recorded stores.
class StandInRelay final : public HTTPTransport {
  public:
    StandInRelay(std::shared_ptr<HTTPTransport> stores, bool holds)
        : stores_(std::move(stores)), holds_(holds) {}

    HTTPResponse send(const HTTPRequest& request) override {
        const std::string base = AlertEmailClient::base();
        if (request.url.rfind(base, 0) != 0)
            return stores_->send(request);
        const std::string operation = request.url.substr(base.size());
        if (operation == "remove")
            return HTTPResponse(200, {}, R"({"status":"removed"})");
        if (operation != "send")
            return HTTPResponse(404, {}, "{}");
        const std::string kind =
            parseJSON(request.body.value_or("{}")).at("alert").at("kind").get<std::string>();
        if (holds_) {
            Log::line("relay holds " + kind);
            for (;;)
                pause();
        }
        Log::line("relay got " + kind);
        return HTTPResponse(200, {}, R"({"status":"sent","sends_left":10})");
    }

  private:
    std::shared_ptr<HTTPTransport> stores_;
    bool holds_;
};

}  // namespace

int main(int argc, char** argv) {
    AgentLaunch::Seams seams;
    if (const char* start = std::getenv("KELDRA_REPLAY_START"); start && *start) {
        const std::optional<Instant> instant = parseISO8601(start);
        if (!instant) {
            Log::line(fmt::format("unreadable KELDRA_REPLAY_START: {}", start));
            return AgentLaunch::wrongUsage;
        }
        seams.sleeper = std::make_shared<VirtualSleeper>(*instant);
    }
    if (const char* network = std::getenv("KELDRA_REPLAY_NETWORK"); !network || !*network) {
        const std::shared_ptr<testing::RecordedTransport> stores =
            recordedStores(std::getenv("KELDRA_REPLAY_FIXTURES"));
        watchRequests(*stores);
        std::shared_ptr<HTTPTransport> transport = stores;
        const char* later = std::getenv("KELDRA_REPLAY_LATER");
        const char* laterFrom = std::getenv("KELDRA_REPLAY_LATER_FROM");
        if (later && *later && laterFrom && *laterFrom) {
            const std::optional<Instant> from = parseISO8601(laterFrom);
            if (!from || !seams.sleeper) {
                Log::line(fmt::format("unreadable KELDRA_REPLAY_LATER_FROM, or no KELDRA_REPLAY_START: {}",
                                      laterFrom));
                return AgentLaunch::wrongUsage;
            }
            const std::shared_ptr<testing::RecordedTransport> changed = recordedStores(later);
            watchRequests(*changed);
            transport = std::make_shared<ChangingStores>(stores, changed, *from, seams.sleeper);
        }
        if (const char* relay = std::getenv("KELDRA_REPLAY_RELAY"); relay && *relay)
            transport = std::make_shared<StandInRelay>(transport, std::string(relay) == "hold");
        seams.transports = [transport](double, double) { return transport; };
    }
    return AgentLaunch::run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), seams);
}
