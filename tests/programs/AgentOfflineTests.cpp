// The agent's launch on a machine without any network: agent-replay over the real network stack, run
// in a network namespace of its own, ends its launch as offline, with exit code 0, and writes no
// measurement it did not make. Its retries and pauses run on the virtual clock, so it takes no time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Agent/AgentReport.h"
#include "programs/ReplayHome.h"

namespace AgentOfflineTests {

using namespace quorvel;
using namespace quorvel::testing;

// The command that puts a program into a new, empty network namespace, when this machine allows one.
std::optional<std::vector<std::string>> isolation(const ReplayHome& home) {
    const std::vector<std::vector<std::string>> candidates =
        geteuid() == 0 ? std::vector<std::vector<std::string>>{{"unshare", "--net"}, {"unshare", "-rn"}}
                       : std::vector<std::vector<std::string>>{{"unshare", "-rn"}};
    for (const char* folder : {"/usr/bin", "/bin"}) {
        const std::string unshare = std::string(folder) + "/unshare";
        if (access(unshare.c_str(), X_OK) != 0)
            continue;
        for (std::vector<std::string> command : candidates) {
            command[0] = unshare;
            std::vector<std::string> trial = command;
            trial.push_back("/bin/true");
            if (runProcess(trial, home.environment(), home.path() / "unshare.txt", 10).code == 0)
                return command;
        }
    }
    return std::nullopt;
}

TEST(AgentOffline, WithoutAnyNetworkTheLaunchEndsOfflineAndInventsNothing) {
    ReplayHome home("keldra-agent-offline");
    const std::optional<std::vector<std::string>> unshare = isolation(home);
    if (!unshare)
        GTEST_SKIP() << "unshare is missing or may not make a network namespace here";
    const Instant start = now();
    home.seed(Day::of(start, Calendar::utc()));

    std::vector<std::string> command = *unshare;
    command.push_back(replayProgram().string());
    command.push_back("run");
    const AgentExit exit = runProcess(
        command, home.replayEnvironment(start, {{"KELDRA_REPLAY_NETWORK", "1"}}), home.terminal(), 60);

    EXPECT_EQ(exit.code, 0) << testfiles::text(home.log());
    EXPECT_EQ(exit.terminal, "");
    const std::vector<std::string> lines = home.logLines();
    ASSERT_GE(lines.size(), 2u) << testfiles::text(home.log());
    EXPECT_NE(lines.front().find(" start (schedule)"), std::string::npos) << lines.front();
    EXPECT_EQ(lines.back().substr(std::min<size_t>(lines.back().size(), 21)), "done: 1 runs, stopped offline")
        << testfiles::text(home.log());

    // The run is recorded as stopped offline; no rank and no "not ranked" was made up.
    EXPECT_EQ(home.number("SELECT count(*) FROM run WHERE ended_at IS NOT NULL AND "
                          "json_extract(report, '$.stoppedOffline') = 1"),
              1);
    EXPECT_EQ(home.number("SELECT count(*) FROM observation WHERE rank IS NOT NULL OR "
                          "status_kind IN ('measured', 'notRanked', 'corrected', 'suspect')"),
              0)
        << home.rows("SELECT group_concat(sample || ':' || status_kind, ' ') FROM observation")
               .value_or(std::vector<std::string>{""})
               .front();
    EXPECT_EQ(home.number("SELECT count(*) FROM serp"), 0);

    const std::optional<AgentReport> report = home.agentReport();
    ASSERT_TRUE(report.has_value()) << testfiles::text(home.preferences());
    EXPECT_EQ(report->outcome, AgentReport::Outcome::offline());
    EXPECT_TRUE(report->failingSince.has_value());
    EXPECT_FALSE(report->lastMeasured.has_value());
}

}  // namespace AgentOfflineTests
