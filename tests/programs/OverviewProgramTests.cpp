// The overview page through quorvel-server on a data folder left by keldra-seed: the entrance sweep
// once per app, the span kept across a restart, opening a scale segment, and the day's pill.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "programs/AgentProcess.h"
#include "support/Eventually.h"
#include "support/FakeSystemctl.h"
#include "support/FileText.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace OverviewProgramTests {

using namespace quorvel;
using quorvel::testing::eventually;
using quorvel::testing::ServerProcess;

std::filesystem::path binary(const char* name) {
    return std::filesystem::path(quorvel::testpaths::binaries()) / name;
}

class OverviewProgram : public ::testing::Test {
  protected:
    TempFolder home{"keldra-overview"};
    // Chosen once, so the local date stays the same from the seed to the last server.
    const std::string zone = earlyMorningZone();

    OverviewProgram() { quorvel::testing::installSystemctl(systemd()); }
    std::filesystem::path systemd() const { return home.path() / "systemd-bin"; }

    // The live data folder of these variables, so that the server reads the agent's daily time. The seed
    // and every server run in one zone, so the seeded days are the server's days.
    std::map<std::string, std::string> environment() const {
        const char* path = std::getenv("PATH");
        return {{"PATH", systemd().string() + ":" + (path ? path : "/usr/bin:/bin")},
                {"XDG_DATA_HOME", (home.path() / "xdg-data").string()},
                {"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()},
                {"HOME", home.path().string()},
                {"QUORVEL_LANGUAGE", "en"},
                {"TZ", zone}};
    }
    std::filesystem::path dataFolder() const {
        return home.path() / "xdg-data" / AppIdentity::current().bundleID;
    }

    void seed() const {
        const quorvel::testing::AgentExit seeded =
            quorvel::testing::runProcess({binary("keldra-seed").string(), dataFolder().string()},
                                         {{"TZ", zone}}, home.path() / "terminal");
        ASSERT_EQ(seeded.code, 0) << seeded.terminal;
    }

    // The first overview once the page's reads are loaded; null answers use up no entrance.
    static JSON firstOverview(ServerProcess& server) {
        JSON first = server.askUntil("overview", "", [](JSON answer) {
            return answer.contains("result") && !answer["result"].is_null();
        });
        return first.contains("result") ? first["result"] : JSON(nullptr);
    }

    // A fixed-offset zone whose local time is between 03:00 and 04:00 now ("Etc/GMT-5" is five hours
    // ahead of UTC), so that a daily time of 09:30 is still to come there.
    static std::string earlyMorningZone() {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        const auto hour = std::chrono::duration_cast<std::chrono::hours>(since).count() % 24;
        int64_t offset = 3 - hour;  // hours ahead of UTC
        if (offset < -12)
            offset += 24;
        if (offset == 0)
            return "Etc/GMT";
        return offset > 0 ? "Etc/GMT-" + std::to_string(offset) : "Etc/GMT+" + std::to_string(-offset);
    }

    // Waits until the server has installed the agent's units.
    // The set-up at start is done once the timer was re-armed and the agent's task note written after it.
    void waitForUnits() const {
        const auto calls = systemd() / "calls";
        eventually(
            [&] {
                return std::filesystem::exists(calls) &&
                       testfiles::text(calls).find("restart") != std::string::npos &&
                       std::filesystem::exists(dataFolder() / "agent-task.json");
            },
            10);
    }
};

TEST_F(OverviewProgram, SweepsOnceKeepsTheSpanAndOpensASegment) {
    seed();
    {
        ServerProcess server(binary("quorvel-server"), environment(), home.path() / "errors.txt");
        ASSERT_TRUE(server.started());
        const JSON first = firstOverview(server);
        ASSERT_TRUE(first.is_object()) << testfiles::text(home.path() / "errors.txt");
        EXPECT_EQ(first["motion"], JSON::parse(R"({"sweep":true,"atOnce":false})"));
        const JSON second = server.ask("overview")["result"];
        EXPECT_EQ(second["motion"], JSON::parse(R"({"sweep":false,"atOnce":false})"));
        EXPECT_EQ(second["header"]["pill"]["glyph"], 0xE19A);  // no run today yet

        const JSON ninety = server.ask("overviewChoose", R"({"span":90.9})")["result"];
        EXPECT_EQ(ninety["daily"]["spans"][1], JSON::parse(R"({"days":90,"title":"90 Days","chosen":true})"));
        const JSON sixty = server.ask("overviewChoose", R"({"span":60})")["result"];
        EXPECT_EQ(sixty["daily"]["spans"][1]["chosen"], true);
        // Outside the 64-bit range the span counts as absent: the view comes back with 90 days kept.
        const JSON huge = server.ask("overviewChoose", R"({"span":1e300})");
        ASSERT_TRUE(huge.contains("result")) << huge;
        EXPECT_EQ(huge["result"]["daily"]["spans"][1]["chosen"], true);

        const JSON beyond = server.ask("openSegment", R"({"segment":"Beyond"})");
        EXPECT_EQ(beyond, JSON::parse("{\"id\":" + std::to_string(server.lastID()) +
                                      ",\"error\":\"openSegment: which?\"}"));
        EXPECT_EQ(server.ask("openSegment", R"({"segment":"fourToTen","country":"fr"})")["result"],
                  JSON::parse(R"({"done":true})"));
        // The keyword table is shown now: no overview beside it.
        EXPECT_TRUE(server.ask("overview")["result"].is_null());
        waitForUnits();
        server.closeInput();
        EXPECT_EQ(server.wait(20), 0);
    }
    const std::string preferences = testfiles::text(
        home.path() / "xdg-config" / AppIdentity::current().preferencesDomain / "preferences.json");
    EXPECT_NE(preferences.find("\"overview.days\""), std::string::npos) << preferences;

    // The agent runs at 09:30 from now on.
    const auto note = dataFolder() / "agent-task.json";
    ASSERT_TRUE(std::filesystem::exists(note));
    JSON task = parseJSON(testfiles::text(note));
    task["hour"] = 9;
    task["minute"] = 30;
    testfiles::write(note, writeJSON(task));

    // About three in the morning in the test's zone: 09:30 is still to come.
    ServerProcess again(binary("quorvel-server"), environment(), home.path() / "errors.txt");
    ASSERT_TRUE(again.started());
    const JSON restarted = firstOverview(again);
    ASSERT_TRUE(restarted.is_object());
    EXPECT_EQ(restarted["motion"]["sweep"], true);  // a new process sweeps in again
    EXPECT_EQ(restarted["daily"]["spans"][1]["chosen"], true);
    JSON pill = restarted["header"]["pill"];
    // The daily time is read by the refresh that follows the start.
    if (pill["text"] != "Next measurement at 09:30")
        pill = again.askUntil("overview", "", [](JSON answer) {
            return answer["result"]["header"]["pill"]["text"] == "Next measurement at 09:30";
        })["result"]["header"]["pill"];
    EXPECT_EQ(pill["text"], "Next measurement at 09:30");
    EXPECT_TRUE(pill.contains("help"));
    EXPECT_FALSE(restarted["header"].contains("headline"));
    again.closeInput();
    EXPECT_EQ(again.wait(20), 0);
}

}  // namespace OverviewProgramTests
