// Every view the page asks for, as quorvel-server answers it over a data folder left by keldra-seed,
// against the JSON files under tests/web/fixtures/views/: the page's type check holds its view types
// against them and the browser tests' stand-ins start from them, so a key the server renames, drops or
// adds fails here first. The seed and the server run from one fixed instant (their clock starts
// there), in one zone and language, so the same build answers the same bytes on every day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelModels/Server/ViewRequests.h"
#include "programs/AgentProcess.h"
#include "support/FakeSystemctl.h"
#include "support/FileText.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

using namespace quorvel;
using quorvel::testing::ServerProcess;

namespace {

const std::filesystem::path fixtureFolder =
    std::filesystem::path(quorvel::testpaths::fixtures()) / "../web/fixtures/views";
// How long the server stays quiet before a view counts as settled, in seconds: longer where the
// sanitizers slow the server down several times.
#if defined(__SANITIZE_ADDRESS__)
constexpr double quiet = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double quiet = 3;
#else
constexpr double quiet = 1;
#endif
#else
constexpr double quiet = 1;
#endif
constexpr std::string_view draftPrefix = "draft-";
constexpr const char* rewrite =
    "KELDRA_WRITE_VIEWS=1 build/bin/programs-tests --gtest_filter='ViewFixtures.*' rewrites them";

std::filesystem::path binary(const char* name) {
    return std::filesystem::path(quorvel::testpaths::binaries()) / name;
}

struct Request {
    std::string method;
    std::string params;  // a JSON object's text, or empty
};

// A view, with the requests that bring the page showing it, sent in order before it is asked.
struct Shown {
    std::string view;
    std::vector<Request> opening;
};

// One walk through the page over the seeded folder: the frame and the overview first, the pages
// opened from it, then every sidebar page, the sheets, and last the planned app (which changes the
// apps the others show).
const std::vector<Shown> seededWalk = {
    {"root", {}},
    {"notices", {}},
    {"sidebar", {}},
    {"toolbar", {}},
    {"overview", {}},
    {"keyword", {{"openKeyword", R"({"id":1})"}}},
    {"market", {{"back", ""}, {"openCountry", R"({"country":"us"})"}}},
    {"nameWatch", {{"back", ""}, {"openNameWatch", R"({"storeID":"6443200009"})"}}},
    {"keywords", {{"back", ""}, {"open", R"({"item":"keywords"})"}}},
    {"competitors", {{"open", R"({"item":"competitors"})"}}},
    {"theirKeywords", {{"theirKeywordsOpen", R"({"storeID":"6443200001"})"}}},
    {"reviews", {{"theirKeywordsClose", ""}, {"open", R"({"item":"reviews"})"}}},
    {"storeHistory", {{"open", R"({"item":"traffic"})"}}},
    {"nextSteps", {{"open", R"({"item":"toDo"})"}}},
    {"proposer", {{"open", R"({"item":"listing"})"}}},
    {"ideas", {{"open", R"({"item":"findKeywords"})"}}},
    {"niche", {{"open", R"({"item":"niche"})"}}},
    {"apps", {{"open", R"({"item":"apps"})"}}},
    {"settings", {{"open", R"({"item":"settings"})"}}},
    {"localWords", {{"localWordsOpen", "{}"}}},
    {"planSheet",
     {{"localWordsClose", ""},
      {"planApp", R"({"name":"Budget Buddy","phrases":"budget app, savings plan"})"},
      {"planEdit", R"({"brief":"A budget planner for couples who share their spending."})"}}},
    {"launchPlan", {{"planCreate", ""}}},
};
// The first-run flow's view, over a folder with nothing in it.
const Shown firstRun = {"onboarding", {}};

class ViewFixtures : public ::testing::Test {
  protected:
    TempFolder home{"keldra-views"};

    void SetUp() override { quorvel::testing::installSystemctl(home.path() / "bin"); }

    std::filesystem::path dataFolder() const { return home.path() / "data" / "app.keldra"; }

    std::map<std::string, std::string> environment() const {
        const char* path = std::getenv("PATH");
        return {{"PATH", (home.path() / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")},
                {"HOME", home.path().string()},
                {"XDG_DATA_HOME", (home.path() / "data").string()},
                {"XDG_CONFIG_HOME", (home.path() / "config").string()},
                {"XDG_CACHE_HOME", (home.path() / "cache").string()},
                {"QUORVEL_DATA_DIR", dataFolder().string()},
                {"QUORVEL_LANGUAGE", "en"},
                {"TZ", "UTC"},
                // The clock starts at this instant and runs on; waits keep the real monotonic clock.
                {"QUORVEL_CLOCK_START", "2026-03-16T08:00:00Z"}};
    }

    void seed() const {
        const quorvel::testing::AgentExit seeded = quorvel::testing::runProcess(
            {binary("keldra-seed").string(), dataFolder().string(), "--name-watch", "--listings", "--to-do",
             "--store-data", "--competitors", "--local-words"},
            environment(), home.path() / "terminal");
        ASSERT_EQ(seeded.code, 0) << seeded.terminal;
    }

    // The view's text as a fixture holds it: indented, the temporary home written as "~", the folder
    // of the built programs (which the assistant's set-up names) as "<programs>", every UUID (a
    // sheet's identity, new every time) as the nil one, a planned app's drawn store ID as
    // "draft-00000000".
    std::string fixtureText(JSON view) const {
        steady(view, home.path().string());
        return view.dump(2, ' ', false) + "\n";
    }
    static void steady(JSON& value, const std::string& folder) {
        if (value.is_structured()) {
            for (JSON& inner : value)
                steady(inner, folder);
            return;
        }
        if (!value.is_string())
            return;
        std::string text = value.get<std::string>();
        if (isUUID(text)) {
            value = "00000000-0000-0000-0000-000000000000";
            return;
        }
        if (text.starts_with(draftPrefix)) {
            value = std::string(draftPrefix) + "00000000";
            return;
        }
        replaceAll(text, quorvel::testpaths::binaries(), "<programs>");
        replaceAll(text, folder, "~");
        value = text;
    }
    static void replaceAll(std::string& text, const std::string& part, std::string_view by) {
        for (size_t at = part.empty() ? std::string::npos : text.find(part); at != std::string::npos;
             at = text.find(part, at + by.size()))
            text.replace(at, part.size(), by);
    }
    static bool isUUID(const std::string& text) {
        if (text.size() != 36)
            return false;
        for (size_t i = 0; i < text.size(); ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            if (dash != (text[i] == '-') || (!dash && !std::isxdigit(static_cast<unsigned char>(text[i]))))
                return false;
        }
        return true;
    }

    // Sends the opening requests, then asks the view until it is answered with a value (the frame:
    // until it is drawn) and the server has gone quiet: the page's loads end with a change event,
    // and the view is asked again after each one until none comes for a while.
    void check(ServerProcess& server, const Shown& shown) const {
        for (const Request& request : shown.opening) {
            const JSON answer = server.ask(request.method, request.params);
            ASSERT_TRUE(answer.contains("result")) << request.method << ": " << answer.dump();
        }
        const auto ready = [&](const JSON& answer) {
            const JSON* result = answer.contains("result") ? &answer["result"] : nullptr;
            if (!result || result->is_null())
                return false;
            return shown.view != "root" || result->value("drawn", false);
        };
        JSON answer = server.askUntil(shown.view, "", ready);
        for (int seen = server.eventsSeen(); ready(answer) && server.awaitEvent(seen, quiet);
             seen = server.eventsSeen())
            answer = server.ask(shown.view);
        ASSERT_TRUE(ready(answer)) << shown.view << " never answered a view: " << answer.dump();
        const std::string produced = fixtureText(answer["result"]);
        const std::filesystem::path file = fixtureFolder / (shown.view + ".json");
        if (std::getenv("KELDRA_WRITE_VIEWS")) {
            testfiles::write(file, produced);
            return;
        }
        const std::string committed = testfiles::text(file);
        if (committed == produced)
            return;
        // The first line that differs says which key moved; the whole texts would bury it.
        std::istringstream left(committed), right(produced);
        std::string was, now;
        int line = 1;
        while (std::getline(left, was) && std::getline(right, now) && was == now)
            ++line;
        ADD_FAILURE() << file.filename().string() << " differs from the server's " << shown.view
                      << " view at line " << line << "\n  fixture: " << was << "\n  server:  " << now << "\n"
                      << rewrite;
    }

    ServerProcess start() const {
        return ServerProcess(binary("quorvel-server"), environment(), home.path() / "server.log");
    }
};

TEST_F(ViewFixtures, EveryViewOfTheSeededFolderIsItsFixture) {
    seed();
    ServerProcess server = start();
    ASSERT_TRUE(server.started());
    for (const Shown& shown : seededWalk) {
        SCOPED_TRACE(shown.view);
        check(server, shown);
        // A server that stopped answering answers no later view either: one failure with its log
        // says more than twenty timeouts.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "the server's log:\n" << testfiles::text(home.path() / "server.log");
            return;
        }
    }
}

TEST_F(ViewFixtures, TheFirstRunViewIsItsFixture) {
    ServerProcess server = start();
    ASSERT_TRUE(server.started());
    check(server, firstRun);
}

// Between them the walks show every view the server answers, each once: each has its fixture.
TEST(ViewFixtureWalks, ShowEveryViewOnce) {
    std::vector<std::string> shown{firstRun.view};
    for (const Shown& each : seededWalk)
        shown.push_back(each.view);
    std::vector<std::string> views(ViewRequests::views.begin(), ViewRequests::views.end());
    std::sort(shown.begin(), shown.end());
    std::sort(views.begin(), views.end());
    EXPECT_EQ(shown, views);
}

}  // namespace
