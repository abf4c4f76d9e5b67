// quorvel-agent run as a process in a fresh home: its command line, its lines in agent.log and its
// exit codes. Nothing it does may reach the terminal.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "programs/AgentProcess.h"
#include "support/TempFolder.h"

using namespace quorvel;
using namespace quorvel::testing;
namespace fs = std::filesystem;

namespace {

class AgentProgram : public ::testing::Test {
  protected:
    TempFolder home{"keldra-agent-program"};
    fs::path dataFolder() const { return home.path() / "data" / "app.keldra"; }
    fs::path log() const { return dataFolder() / "Logs" / "agent.log"; }

    std::map<std::string, std::string> environment(const std::map<std::string, std::string>& more = {}) const {
        std::map<std::string, std::string> variables = {
            {"HOME", home.path().string()},
            {"XDG_DATA_HOME", (home.path() / "data").string()},
            {"XDG_CONFIG_HOME", (home.path() / "config").string()},
            {"QUORVEL_DATA_DIR", ""},
        };
        for (const auto& [name, value] : more)
            variables[name] = value;
        return variables;
    }
    AgentExit agent(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& more = {},
                    double limit = 60) const {
        std::vector<std::string> command = {agentProgram().string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return runProcess(command, environment(more), home.path() / "terminal.txt", limit);
    }
    std::vector<std::string> logLines() const { return linesOf(log()); }
    // The line with its leading "yyyy-MM-ddTHH:mm:ssZ " stamp checked and cut off.
    static std::string unstamped(const std::string& line) {
        EXPECT_GE(line.size(), 21u) << line;
        if (line.size() < 21)
            return line;
        const std::string stamp = line.substr(0, 21);
        EXPECT_EQ(stamp[4], '-') << line;
        EXPECT_EQ(stamp[10], 'T') << line;
        EXPECT_EQ(stamp.substr(19), "Z ") << line;
        return line.substr(21);
    }
};

TEST_F(AgentProgram, CommandLinesThatRunNothing) {
    const std::string usage =
        "usage: quorvel-agent run [--trigger schedule|login|interval|manual] | quorvel-agent notifications";
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{}, 64, usage},
        {{"measure"}, 64, usage},
        {{"notifications"}, 0, "allowed"},
        {{"run", "--trigger", "Login"}, 64, "unknown trigger: Login"},
        {{"run", "--trigger", ""}, 64, "unknown trigger: "},
    };
    for (const Case& c : cases) {
        fs::remove(log());
        const AgentExit exit = agent(c.arguments);
        EXPECT_EQ(exit.code, c.code) << c.line;
        EXPECT_EQ(exit.terminal, "") << c.line;
        EXPECT_EQ(logLines(), std::vector<std::string>{c.line});
    }
    EXPECT_FALSE(fs::exists(dataFolder() / "quorvel.sqlite"));
}

TEST_F(AgentProgram, TheTriggerIsTheValueAfterTheFirstTriggerOption) {
    struct Case {
        std::vector<std::string> arguments;
        std::string trigger;
    };
    const std::vector<Case> cases = {
        {{"run"}, "schedule"},
        {{"run", "--trigger"}, "schedule"},
        {{"run", "--trigger", "manual", "--trigger", "login"}, "manual"},
        {{"run", "--verbose", "--trigger", "interval"}, "interval"},
        {{"run", "--trigger", "login"}, "login"},
    };
    for (const Case& c : cases) {
        fs::remove(log());
        const AgentExit exit = agent(c.arguments);
        EXPECT_EQ(exit.code, 0) << c.trigger << "\n" << testfiles::text(log());
        EXPECT_EQ(exit.terminal, "");
        const std::vector<std::string> lines = logLines();
        ASSERT_GE(lines.size(), 2u) << testfiles::text(log());
        EXPECT_EQ(unstamped(lines.front()), "start (" + c.trigger + ")");
        EXPECT_EQ(unstamped(lines.back()), "done: 1 runs");
    }
}

TEST_F(AgentProgram, ADatabaseThatCannotBeOpenedEndsWithAnErrorLineAndNoStart) {
    fs::create_directories(dataFolder());
    std::ofstream(dataFolder() / "quorvel.sqlite") << "this is not a database, not even close to one";

    const AgentExit exit = agent({"run"});
    EXPECT_EQ(exit.code, 1);
    EXPECT_EQ(exit.terminal, "");
    // The error line, then the failure notice through the log sink; no start line.
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u) << testfiles::text(log());
    EXPECT_EQ(unstamped(lines[0]), "error: the database is damaged");
    EXPECT_EQ(lines[1],
              "[note] Keldra: Measuring failed: the database is damaged. Keldra tries again within 2 hours.");
    // The failed launch is recorded for the server.
    EXPECT_NE(testfiles::text(home.path() / "config" / "app.keldra" / "preferences.json").find("failed"), std::string::npos);
}

TEST_F(AgentProgram, AWatchdogThatFiresStopsTheLaunchWithSeventyFive) {
    // A database held by another writer keeps the launch waiting in its first step, past a short limit.
    fs::create_directories(dataFolder());
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((dataFolder() / "quorvel.sqlite").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; CREATE TABLE held(x);", nullptr, nullptr, nullptr), SQLITE_OK);

    const AgentExit exit = agent({"run"}, {{"QUORVEL_AGENT_TIME_LIMIT", "1"}}, 40);
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_EQ(exit.code, 75);
    EXPECT_LT(exit.seconds, 21);
    EXPECT_EQ(exit.terminal, "");
    const std::vector<std::string> lines = logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(unstamped(lines.front()),
              "stopped: the background measurement ran for more than 3 hours and was stopped");
}

}  // namespace
