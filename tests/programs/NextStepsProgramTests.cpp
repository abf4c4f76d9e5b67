// The next steps through the built quorvel-server, on a data folder keldra-seed filled with its
// listings: the keywords near the top ten that the subtitle lacks are advised on the overview, and
// the sidebar's to-do badge counts them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "QuorvelCore/Base/JSON.h"
#include "programs/AgentProcess.h"
#include "support/FakeSystemctl.h"
#include "support/FileText.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

namespace NextStepsProgramTests {

using namespace quorvel;
using namespace quorvel::testing;

const std::filesystem::path bin = quorvel::testpaths::binaries();

class NextStepsProgram : public ::testing::Test {
  protected:
    TempFolder home{"keldra-nextsteps"};
    std::filesystem::path data = home.path() / "data";

    void SetUp() override {
        quorvel::testing::installSystemctl(home.path() / "systemd-bin");
        const AgentExit seeded = runProcess({(bin / "keldra-seed").string(), data.string(), "--listings"}, {},
                                            home.path() / "seed");
        ASSERT_EQ(seeded.code, 0) << seeded.terminal;
    }

    std::map<std::string, std::string> environment() const {
        const char* path = std::getenv("PATH");
        return {{"PATH", (home.path() / "systemd-bin").string() + ":" + (path ? path : "/usr/bin:/bin")},
                {"QUORVEL_DATA_DIR", data.string()},
                {"XDG_DATA_HOME", (home.path() / "xdg-data").string()},
                {"XDG_CONFIG_HOME", (home.path() / "xdg-config").string()},
                {"HOME", home.path().string()},
                {"QUORVEL_LANGUAGE", "en"}};
    }
};

// The overview once its steps have come: the advice is computed off the main thread after the
// page's reads, so the first overviews may show none yet.
JSON overviewWithSteps(ServerProcess& server) {
    return server.askUntil("overview", "{}", [](JSON answer) {
        const JSON& overview = answer["result"];
        return overview.is_object() && !overview["steps"]["rows"].empty();
    })["result"];
}

JSON sidebarItem(const JSON& sidebar, const std::string& item) {
    for (const char* group : {"rows", "improveRows", "newAppRows", "bottomRows"})
        for (const JSON& row : sidebar.value(group, JSON::array()))
            if (row.value("item", "") == item)
                return row;
    return JSON(nullptr);
}

TEST_F(NextStepsProgram, TheOverviewAdvisesTheSubtitleAndTheBadgeCountsTheSteps) {
    ServerProcess server(bin / "quorvel-server", environment(), home.path() / "errors.txt");
    ASSERT_TRUE(server.started());

    const JSON overview = overviewWithSteps(server);
    ASSERT_TRUE(overview.is_object()) << testfiles::text(home.path() / "errors.txt");
    const JSON& steps = overview["steps"];
    EXPECT_EQ(steps["title"], "What to Do Next");
    EXPECT_EQ(steps["detail"], "read from your measurements");
    EXPECT_FALSE(steps.contains("empty")) << steps;
    EXPECT_FALSE(steps.contains("seeAll")) << steps;  // all of them are shown
    // "budget planner" sits about 13th in gb, "money manager" about 19th; the closer comes first.
    ASSERT_EQ(steps["rows"].size(), 2u) << steps;
    EXPECT_EQ(steps["rows"][0]["title"], "Put “budget planner” in your subtitle");
    EXPECT_EQ(steps["rows"][1]["title"], "Put “money manager” in your subtitle");
    for (const JSON& row : steps["rows"])
        EXPECT_EQ(row["legend"], "Near the Top 10");
    EXPECT_NE(steps["rows"][0]["id"], steps["rows"][1]["id"]);

    const JSON toDo = sidebarItem(server.ask("sidebar", "{}", 10)["result"], "toDo");
    ASSERT_TRUE(toDo.is_object());
    EXPECT_EQ(toDo["badge"], 2);
    EXPECT_EQ(toDo["help"], "2 changes suggested by your measurements");

    server.closeInput();
    EXPECT_EQ(server.wait(), 0);
}

}  // namespace NextStepsProgramTests
