// The agent's launch while another program renames a copy of the database over the file (a backup
// put back by hand, a sync tool): the day ends measured in the file at the path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "programs/ReplayHome.h"
#include "support/Eventually.h"

namespace AgentReplacedDatabaseTests {

using namespace quorvel;
using namespace quorvel::testing;

bool logged(const ReplayHome& home, const std::string& wanted) {
    const std::vector<std::string> lines = home.logLines();
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// The copy is the file as it was before the launch, put over it while the launch waits for its first
// store answer: the run row and what the run wrote so far are in the old file only. The launch ends
// "done", and the file at the path holds a final of the day for every pair.
TEST(AgentReplacedDatabase, ACopyRenamedInDuringTheRunGetsTheDayMeasured) {
    ReplayHome home("keldra-agent-replaced");
    const Instant start = earlyToday();
    const Day day = Day::of(start, Calendar::utc());
    const std::vector<ReplayPair> pairs = home.seed(day, true);
    const std::filesystem::path copy = home.dataFolder() / "put-back.sqlite";
    std::filesystem::copy_file(home.database(), copy);
    const std::filesystem::path pause = home.dataFolder() / "pause";
    ASSERT_EQ(::mkfifo(pause.c_str(), 0600), 0);

    const pid_t child = startProcess(
        home.replayCommand(),
        home.replayEnvironment(
            start, {{"KELDRA_REPLAY_PAUSE_AT", "1"}, {"KELDRA_REPLAY_PAUSE_FIFO", pause.string()}}),
        home.terminal());
    ASSERT_GT(child, 0);
    int status = 0;
    bool ended = false;
    ASSERT_TRUE(eventually(
        [&] {
            ended = ::waitpid(child, &status, WNOHANG) == child;
            return ended || logged(home, "paused at request 1");
        },
        60));
    ASSERT_FALSE(ended) << testfiles::text(home.log());
    const std::filesystem::path old = home.dataFolder() / "old.sqlite";
    std::filesystem::create_hard_link(home.database(), old);
    std::filesystem::rename(copy, home.database());
    const int go = ::open(pause.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(go, 0);
    ::close(go);

    ASSERT_TRUE(eventually([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 90));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testfiles::text(home.log());
    const std::vector<std::string> lines = home.logLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(" done: "), std::string::npos) << testfiles::text(home.log());
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(" error: "), std::string::npos) << line;

    {
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
        for (const ReplayPair& pair : pairs) {
            const std::vector<RankObservation> series =
                ObservationStore::observations(*db, pair.app, pair.phrase, day, day, std::nullopt);
            EXPECT_TRUE(
                std::any_of(series.begin(), series.end(),
                            [](const RankObservation& row) { return row.sample == RankObservation::final; }))
                << pair.term << " " << pair.storeID;
        }
    }
    EXPECT_EQ(home.integrity(), "ok");
    SQLiteConnection renamedAway = SQLiteConnection::open(old, SQLiteConnection::Mode::readOnly);
    EXPECT_EQ(renamedAway.scalar<std::string>("PRAGMA integrity_check"), "ok");
}

}  // namespace AgentReplacedDatabaseTests
