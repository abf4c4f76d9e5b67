// A background launch killed outright (SIGKILL) at ten moments of its day, each in a home of its
// own, then started again: the database stays sound, what was committed stays, the run lock is free
// and the next launch completes the day. The moments are counted in store requests: agent-replay
// leaves every request from the moment's on unanswered and says so, so each kill lands at the same
// point of the work whatever the machine's speed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Measurement/RunLock.h"
#include "programs/ReplayHome.h"
#include "support/Eventually.h"

namespace fs = std::filesystem;

namespace AgentCrashTests {

using namespace quorvel;
using namespace quorvel::testing;

// Every observation row, keyed; the final values (sample -1) are rewritten by every run, so only
// their key has to outlive a crash.
const char* const observationRows =
    "SELECT day, app_id, phrase_id, sample, CASE WHEN sample >= 0 THEN status_kind || ':' || ifnull(rank, "
    "'') || "
    "':' || measured_at ELSE '' END FROM observation ORDER BY day, app_id, phrase_id, sample";

struct Trial {
    int moment = 0;  // the launch is killed once this many requests went out, the last unanswered
    bool killed = false;
    std::string integrityAfterKill;
    bool lockFree = false;
    std::vector<std::string> before;  // observation rows at the kill
    AgentExit restart;
    bool restartDone = false;  // the restart's last log line is its done line
    std::string integrityAfterRestart;
    std::vector<std::string> after;
    int64_t complete = 0;  // pairs with all three samples and a final value after the restart
    std::string log;
    std::string killedTerminal;
};

// Whether the launch has logged that it holds its requests from the trial's moment on.
bool held(const ReplayHome& home, int moment) {
    const std::string line = "held at request " + std::to_string(moment);
    const std::vector<std::string> lines = home.logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void runTrial(Trial& trial, Instant start) {
    ReplayHome home("keldra-agent-crash");
    const Day day = Day::of(start, Calendar::utc());
    const std::vector<ReplayPair> pairs = home.seed(day, true);

    const pid_t child =
        startProcess(home.replayCommand(),
                     home.replayEnvironment(start, {{"KELDRA_REPLAY_HOLD_AT", std::to_string(trial.moment)}}),
                     home.terminal());
    if (child <= 0)
        return;
    // The launch stops at its moment and says so; it is killed there. One that ends first, or never
    // gets there, is not a kill.
    int status = 0;
    bool ended = false;
    const bool stopped = eventually(
        [&] {
            if (held(home, trial.moment))
                return true;
            ended = waitpid(child, &status, WNOHANG) == child;
            return ended;
        },
        60);
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        trial.killed = stopped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    trial.killedTerminal = testfiles::text(home.terminal());

    trial.integrityAfterKill = home.integrity();
    {
        RunLock lock(home.dataFolder() / "agent.lock");
        trial.lockFree = lock.acquire() == RunLock::Acquisition::acquired();
    }
    trial.before = home.rows(observationRows).value_or(std::vector<std::string>{"unreadable"});

    // Later on the same day: every sample taken before the kill is due again by now.
    trial.restart = runProcess(home.replayCommand(), home.replayEnvironment(start + std::chrono::minutes(50)),
                               home.terminal(), 60);
    trial.integrityAfterRestart = home.integrity();
    trial.after = home.rows(observationRows).value_or(std::vector<std::string>{});
    for (const ReplayPair& pair : pairs) {
        const int64_t samples = home.number(
            "SELECT count(DISTINCT sample) FROM observation WHERE app_id = " + std::to_string(pair.app) +
            " AND phrase_id = " + std::to_string(pair.phrase) + " AND day = '" + day.string() + "'");
        trial.complete += samples == 4 ? 1 : 0;
    }
    trial.log = testfiles::text(home.log());
    const std::vector<std::string> lines = home.logLines();
    trial.restartDone = !lines.empty() && lines.back().find(" done: ") != std::string::npos;
}

TEST(AgentCrash, AKilledLaunchLosesNothingAndTheNextOneCompletesTheDay) {
    // A whole small day sends about thirty-five requests: three rounds of searches and listing reads,
    // then the faces and their icons. The moments spread over all of it.
    const std::vector<int> moments = {1, 2, 4, 6, 9, 12, 15, 19, 24, 30};
    const Instant start = earlyToday();
    std::vector<Trial> trials(moments.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < moments.size(); ++i) {
        trials[i].moment = moments[i];
        threads.emplace_back([&trial = trials[i], start] { runTrial(trial, start); });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (const Trial& trial : trials) {
        SCOPED_TRACE("killed after request " + std::to_string(trial.moment) + "\n" + trial.log);
        EXPECT_TRUE(trial.killed);
        EXPECT_EQ(trial.killedTerminal, "");
        EXPECT_EQ(trial.integrityAfterKill, "ok");
        EXPECT_TRUE(trial.lockFree);
        EXPECT_EQ(trial.restart.code, 0);
        EXPECT_EQ(trial.restart.terminal, "");
        EXPECT_TRUE(trial.restartDone);
        EXPECT_EQ(trial.integrityAfterRestart, "ok");
        for (const std::string& row : trial.before)
            EXPECT_NE(std::find(trial.after.begin(), trial.after.end(), row), trial.after.end()) << row;
        EXPECT_EQ(trial.complete, 3);
    }
    // The kills fell before the first sample, amid the day's samples and after the last one.
    EXPECT_TRUE(trials.front().before.empty());
    EXPECT_TRUE(std::any_of(trials.begin(), trials.end(), [](const Trial& trial) {
        return !trial.before.empty() && trial.before.size() < trial.after.size();
    }));
    EXPECT_EQ(trials.back().before.size(), trials.back().after.size());
}

}  // namespace AgentCrashTests
