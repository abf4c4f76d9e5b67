// The composition root: what Runtime::live builds on a data folder, the one backup client of a process,
// the separate check stack and the daily chores, all over a scripted transport.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Backups/BackupSync.h"
#include "QuorvelCore/Base/Log.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Runtime/AgentJob.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Search/RawArchive.h"
#include "QuorvelCore/Web/CircuitBreaker.h"
#include "QuorvelCore/Web/Fetcher.h"
#include "QuorvelCore/Web/HostPacer.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/CapturedStream.h"
#include "support/NoteRecorder.h"
#include "support/ScopedVariable.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"

using namespace quorvel;
using quorvel::testing::NoteRecorder;
using quorvel::testing::replyStatus;
using quorvel::testing::ScopedVariable;
using quorvel::testing::ScriptedTransport;
namespace fs = std::filesystem;

namespace {

// Members are built from top to bottom, and the order matters: the two variables take their values
// from home.path(), so home has to exist first. Destruction runs the other way round, so the
// folder outlives the variables that point into it.
class RuntimeTest : public ::testing::Test {
  protected:
    TempFolder home{"keldra-runtime"};
    ScopedVariable config{"XDG_CONFIG_HOME", (home.path() / "config").string()};
    ScopedVariable data{"XDG_DATA_HOME", (home.path() / "data").string()};
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    // Every transport of the runtime is the scripted one, whatever its time-outs.
    TransportMaker scripted = [this](double, double) -> std::shared_ptr<HTTPTransport> { return transport; };

    DataPaths pathsAt(const fs::path& root) const { return DataPaths{root, root / "logs"}; }
    Runtime open(const fs::path& root) const {
        return Runtime::live(pathsAt(root), Calendar::current(), 15, scripted);
    }
};

TEST_F(RuntimeTest, LiveMakesTheFoldersAndCreatesAndMigratesTheDatabase) {
    // Neither "fresh" nor "data" exists yet, so live has to make the parent folder as well as the
    // root.
    const fs::path root = home.path() / "fresh" / "data";
    const Runtime runtime = open(root);

    EXPECT_TRUE(fs::is_regular_file(root / "quorvel.sqlite"));
    for (const char* folder : {"raw", "backups", "logs", "icons"})
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
    // The mask keeps the nine read, write and execute bits. Equality with owner_all means 0700:
    // group and others get nothing.
    EXPECT_EQ(fs::status(root).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(runtime.db->trackings().empty());
    EXPECT_EQ(runtime.archive->root(), root / "raw");
    // These compare pointers, not contents: the search has to use the very fetcher and archive
    // that the runtime hands out, so a host stopped on the one fetcher is stopped for the search
    // too.
    EXPECT_EQ(runtime.search->fetcher(), runtime.fetcher);
    EXPECT_EQ(runtime.search->archive(), runtime.archive);
    EXPECT_EQ(runtime.icons().directory, root / "icons");
    EXPECT_EQ(runtime.today(), Day::of(now(), Calendar::current()));
}

TEST_F(RuntimeTest, EveryWaitAndReadingOfTheClockGoesThroughTheGivenSleeper) {
    const Instant start = Instant(std::chrono::milliseconds(1'709'625'600'000));  // 2024-03-05 08:00 UTC
    auto clock = std::make_shared<VirtualSleeper>(start);
    const Runtime runtime =
        Runtime::live(pathsAt(home.path() / "virtual"), Calendar::utc(), 15, scripted, clock);

    EXPECT_EQ(runtime.now(), start);
    EXPECT_EQ(runtime.today(), Day::of(start, Calendar::utc()));
    EXPECT_EQ(runtime.runner().now(), start);
    // The agent job has to hold the same sleeper object. Another one, even with an equal start,
    // would drift from the runtime's time at the first wait.
    EXPECT_EQ(runtime.agentJob(std::make_shared<NoteRecorder>()).sleeper, clock);

    // Two requests to one host: the pacer's wait between them is a jump of the clock, not of the wall.
    transport->script("itunes.apple.com", {replyStatus(200)});
    const HTTPRequest lookup{"https://itunes.apple.com/lookup?id=1", "GET", {}};
    const auto wallBefore = std::chrono::steady_clock::now();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(runtime.fetcher->fetch(lookup, std::nullopt, Fetcher::Patience::background).isOK());
    // The wall clock is read around both fetches. A real wait for the pacer would show up here,
    // while a jump of the virtual clock costs next to nothing.
    EXPECT_LT(std::chrono::steady_clock::now() - wallBefore, std::chrono::milliseconds(500));
    const std::vector<double> sleeps = clock->sleeps();
    ASSERT_FALSE(sleeps.empty());
    // The jitter can shorten the wait, so the interval minus the jitter is the lower bound to
    // test. The last sleep recorded is the one before the second request.
    EXPECT_GE(sleeps.back(), HostPacer::defaultInterval - HostPacer::defaultJitter);
    EXPECT_GT(runtime.now(), start);
}

TEST_F(RuntimeTest, AFolderThatCannotBeMadeFailsBeforeAnyDatabaseExists) {
    const fs::path blocker = home.path() / "not-a-folder";
    // The stream is a temporary, closed at the end of this statement, so a regular file stands at
    // this path before open tries to make a folder beneath it.
    std::ofstream(blocker) << "a file where the data folder should go";

    EXPECT_ANY_THROW(open(blocker / "data"));
    // A path that runs through a regular file counts as not found, so exists returns false here
    // and doesn't throw.
    EXPECT_FALSE(fs::exists(blocker / "data" / "quorvel.sqlite"));
}

TEST_F(RuntimeTest, AHostStoppedByOneProgramIsStoppedForTheNextAndRaisesOneAlert) {
    const fs::path root = home.path() / "shared";
    {
        // The inner scope ends the first runtime before the second is opened on the same root. The
        // second breaker is never told of the stop directly and has to learn of it from what the
        // first one left there.
        const Runtime first = open(root);
        first.fetcher->breaker().stop("itunes.apple.com", FailureReason::blocked);
    }
    const Runtime second = open(root);

    EXPECT_TRUE(second.fetcher->breaker().state("itunes.apple.com").isStopped());
    const std::vector<Alert> alerts = AlertStore::alerts(*second.db, second.today());
    // One alert, not two: finding the host already stopped on opening doesn't count as a new stop.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].subject, "itunes.apple.com");
}

TEST_F(RuntimeTest, AHostStoppedWhileTheDatabaseRefusesWritesIsLoggedOnceAndRaisesNothing) {
    const fs::path root = home.path() / "busy";
    const Runtime runtime = Runtime::live(pathsAt(root), Calendar::current(), 0.05, scripted);
    sqlite3* other = nullptr;
    // The lock needs a connection of its own, since a transaction doesn't shut out the connection
    // that holds it.
    ASSERT_EQ(sqlite3_open((root / "quorvel.sqlite").c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once. A plain BEGIN would put it off until the first statement
    // that needs it, and the runtime could still write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    Log::useStream(Log::Stream::standardError);
    CapturedStream output(STDOUT_FILENO);
    CapturedStream errors(STDERR_FILENO);
    runtime.fetcher->breaker().stop("itunes.apple.com", FailureReason::blocked);
    const std::string logged = errors.text();
    // The lock goes before the alerts are read at the end, so that an empty list there means that
    // nothing was written.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    const std::string line = runtime.today().string() + " itunes.apple.com stopped: ";
    const size_t first = logged.find(line);
    ASSERT_NE(first, std::string::npos) << logged;
    // Searching from first + 1 skips the match already found, so a hit here would be a second line
    // for the same stop.
    EXPECT_EQ(logged.find(line, first + 1), std::string::npos) << logged;
    const size_t end = logged.find('\n', first);
    // Cutting the text at the line's end demands that the reason stands on the same line as the
    // stop. Without a line break, end is npos and substr takes the rest of the text.
    EXPECT_NE(logged.substr(first, end - first).find(" The alert couldn't be written: the database was busy"),
              std::string::npos)
        << logged;
    EXPECT_EQ(output.text(), "");
    EXPECT_TRUE(AlertStore::alerts(*runtime.db, runtime.today()).empty());
}

TEST_F(RuntimeTest, ConcurrentFirstCallsShareOneBackupClient) {
    const Runtime runtime = open(home.path() / "backup");
    auto ask = [&] { return runtime.backupSync(); };
    // The async policy gives both calls a thread of their own. With the default policy they could
    // be deferred until get() and run one after the other, and nothing would compete for the first
    // call.
    std::future<std::shared_ptr<BackupSync>> one = std::async(std::launch::async, ask);
    std::future<std::shared_ptr<BackupSync>> two = std::async(std::launch::async, ask);
    const std::shared_ptr<BackupSync> a = one.get();
    const std::shared_ptr<BackupSync> b = two.get();

    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->contributions, b->contributions);
    // A copy of the runtime shares it too.
    const Runtime copy = runtime;
    EXPECT_EQ(copy.backupSync(), a);
}

TEST_F(RuntimeTest, EachCheckerHasItsOwnStackAndTemporaryArchive) {
    const Runtime runtime = open(home.path() / "checks");
    // Declared outside the block because the path is needed after the checkers are gone.
    fs::path firstFolder;
    {
        const Runtime::Checker one = runtime.checker();
        const Runtime::Checker two = runtime.checker();
        firstFolder = one.search->archive()->root();
        const fs::path secondFolder = two.search->archive()->root();

        EXPECT_NE(firstFolder, secondFolder);
        for (const fs::path& folder : {firstFolder, secondFolder}) {
            EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
            const std::string name = folder.filename().string();
            // rfind with position 0 looks at the start alone, which makes it a test for a prefix.
            // The prefix has 15 characters, so the whole name has to have 15 + 36 = 51.
            ASSERT_EQ(name.rfind("quorvel-verify-", 0), 0u) << name;
            EXPECT_EQ(name.size(), std::string("quorvel-verify-").size() + 36) << name;
        }
        EXPECT_NE(one.fetcher, runtime.fetcher);
        EXPECT_EQ(one.search->fetcher(), one.fetcher);

        // What a check stops stays out of the process's measuring, and out of the database.
        one.fetcher->breaker().stop("itunes.apple.com", FailureReason::blocked);
        EXPECT_FALSE(runtime.fetcher->breaker().state("itunes.apple.com").isStopped());
        EXPECT_FALSE(two.fetcher->breaker().state("itunes.apple.com").isStopped());
        EXPECT_TRUE(AlertStore::alerts(*runtime.db, runtime.today()).empty());

        // Puts something on disk to be removed: without the folder, the last check would hold even
        // if the checker cleaned up nothing. The file inside it means that removing an empty
        // folder isn't enough.
        fs::create_directories(firstFolder);
        std::ofstream(firstFolder / "answer") << "kept while the checker lives";
    }
    // Both checkers were destroyed at the end of the block, and the archive's folder has to go
    // with them, along with its content.
    EXPECT_FALSE(fs::exists(firstFolder));
}

TEST_F(RuntimeTest, ChoresWithNothingToDoWriteNoLineAndSendNothing) {
    const Runtime runtime = open(home.path() / "chores");
    Log::useStream(Log::Stream::standardError);
    CapturedStream errors(STDERR_FILENO);
    runtime.chores(runtime.today());

    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(transport->sends(), 0u);
}

}  // namespace
