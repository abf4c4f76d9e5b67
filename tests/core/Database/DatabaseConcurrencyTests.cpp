// Several processes on one database file, as the server, the measurer and the tool server are. Each
// test forks real processes: within one process the pool already serialises writes, so only separate
// processes meet SQLite's file lock.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Database/Migrations.h"
#include "QuorvelCore/Database/Migrator.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "support/ProcessSignal.h"
#include "support/TempFolder.h"

using namespace quorvel;

namespace {

using Signal = quorvel::testing::ProcessSignal;
using quorvel::testing::exitCodeOf;

// A forked child can hand back little more than its exit code, so the outcomes are told apart by
// number. A busy lock has its own value because one test expects exactly that.
enum ExitCode { succeeded = 0, failedOther = 1, failedBusy = 2, failedUnexpectedly = 3 };

// Runs fn in a child process; its answer is the child's exit code.
pid_t spawn(const std::function<int()>& fn) {
    // fork returns twice: the child runs fn and ends in _exit, so only the parent gets to the
    // return at the end. The parent has to collect the child with exitCodeOf.
    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Starts as a failure, so that only an fn that returned normally can report success.
        int code = failedUnexpectedly;
        try {
            code = fn();
        } catch (const SQLiteError& error) {
            fprintf(stderr, "child: %s\n", error.what());
            code = error.isBusy() ? failedBusy : failedOther;
        } catch (const std::exception& error) {
            fprintf(stderr, "child (other): %s\n", error.what());
            code = failedUnexpectedly;
        } catch (...) {
            code = failedUnexpectedly;
        }
        // No return into the test runner and no exit handlers of the parent's state.
        _exit(code);
    }
    return pid;
}

// Answers -1 when the query has no value, which no COUNT can equal, so a missing result fails the
// comparison instead of passing for zero.
int64_t scalar(const QuorvelDatabase& db, const std::string& sql) {
    return db.read([&](SQLiteConnection& c) { return c.scalar<int64_t>(sql).value_or(-1); });
}

}  // namespace

// Each process adds 1 to a shared counter 300 times and inserts a row of its own each time. The
// counter shows lost updates, the rows show lost inserts.
TEST(DatabaseConcurrency, TwoProcessesWritingAtOnceLoseNothing) {
    TempFolder folder;
    std::filesystem::path path = folder.path() / "quorvel.sqlite";
    // The handle is not kept, because an SQLite connection must not be carried across a fork. Each
    // child opens the file for itself.
    QuorvelDatabase::open(path, 15)->write(
        [](SQLiteConnection& c) { c.execute("INSERT INTO setting (key, value) VALUES ('counter', '0')"); });

    constexpr int writes = 300;
    Signal start;
    auto writer = [&](const char* name) {
        return spawn([&, name] {
            auto db = QuorvelDatabase::open(path, 15);
            // Waiting comes after opening, so both children have their database ready and start
            // writing at about the same time.
            if (!start.await())
                return int(failedOther);
            for (int i = 0; i < writes; ++i) {
                db->write([&](SQLiteConnection& c) {
                    // A read followed by a write in one transaction: lost if two of them interleaved.
                    int64_t counter =
                        std::stoll(*c.scalar<std::string>("SELECT value FROM setting WHERE key = 'counter'"));
                    // If both processes could read 5 before either wrote, both would store 6 and
                    // one step would be lost. The total of 600 is reached only when each read and
                    // its update stay together.
                    c.execute("UPDATE setting SET value = ? WHERE key = 'counter'",
                              std::to_string(counter + 1));
                    c.execute("INSERT INTO setting (key, value) VALUES (?, ?)",
                              std::string(name) + std::to_string(i), "x");
                });
            }
            return int(succeeded);
        });
    };
    pid_t first = writer("first-");
    pid_t second = writer("second-");
    // Raised twice, once for each waiting child.
    start.raise(2);
    EXPECT_EQ(exitCodeOf(first), succeeded);
    EXPECT_EQ(exitCodeOf(second), succeeded);

    auto db = QuorvelDatabase::open(path, 15);
    EXPECT_EQ(db->read([](SQLiteConnection& c) {
        return *c.scalar<std::string>("SELECT value FROM setting WHERE key = 'counter'");
    }),
              std::to_string(2 * writes));
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM setting WHERE key LIKE 'first-%'"), writes);
    EXPECT_EQ(scalar(*db, "SELECT COUNT(*) FROM setting WHERE key LIKE 'second-%'"), writes);
}

// One process holds the write lock for 1.2 seconds while another tries to write with a timeout of
// 10 or of 0.2 seconds. The first outlasts the lock and succeeds, the second gives up with a busy
// error.
TEST(DatabaseConcurrency, AWriterWaitsForAnotherProcessesLockUpToItsBusyTimeout) {
    struct Case {
        const char* name;
        double busyTimeout;
        int expectedExit;
    };
    const Case cases[] = {
        {"lock shorter than the timeout", 10, succeeded},
        {"lock longer than the timeout", 0.2, failedBusy},
    };
    constexpr auto held = std::chrono::milliseconds(1200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::filesystem::path path = folder.path() / "quorvel.sqlite";
        // Creates the file beforehand, so that the children contend for the lock held by the test
        // and not over setting up a new database.
        QuorvelDatabase::open(path, 15);

        Signal locked;
        pid_t holder = spawn([&] {
            auto db = QuorvelDatabase::open(path, 15);
            db->write([&](SQLiteConnection& connection) {
                connection.execute("INSERT INTO setting (key, value) VALUES ('holder', 'x')");
                // Raised after the insert, when the write lock is certainly held, and the sleep
                // inside the callback keeps the transaction open. Raising it earlier would let the
                // waiter get in first.
                locked.raise();
                std::this_thread::sleep_for(held);
            });
            return int(succeeded);
        });
        ASSERT_TRUE(locked.await());

        pid_t waiter = spawn([&] {
            auto db = QuorvelDatabase::open(path, c.busyTimeout);
            db->write([](SQLiteConnection& connection) {
                connection.execute("INSERT INTO setting (key, value) VALUES ('waiter', 'x')");
            });
            return int(succeeded);
        });

        // Readers go on while another process holds the write lock.
        auto reader = QuorvelDatabase::open(path, 15);
        auto before = std::chrono::steady_clock::now();
        // Zero is right here: the holder has inserted its row but not committed, and a reader sees
        // only committed rows.
        EXPECT_EQ(scalar(*reader, "SELECT COUNT(*) FROM setting WHERE key = 'holder'"), 0);
        // The limit is 600 ms. A read that had to wait for the holder would take most of the 1.2
        // seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - before, held / 2);

        // Both children must have ended before the counts below, since only then is the holder's
        // row committed and the waiter's outcome settled.
        EXPECT_EQ(exitCodeOf(holder), succeeded);
        EXPECT_EQ(exitCodeOf(waiter), c.expectedExit);
        EXPECT_EQ(scalar(*reader, "SELECT COUNT(*) FROM setting WHERE key = 'holder'"), 1);
        EXPECT_EQ(scalar(*reader, "SELECT COUNT(*) FROM setting WHERE key = 'waiter'"),
                  c.expectedExit == succeeded ? 1 : 0);
    }
}

// Neither child finds a finished database, so both try to set up the same new file. Five rounds,
// each in a new folder, give the race several chances to show.
TEST(DatabaseConcurrency, TwoProcessesOpeningANewFileAtOnceBothSucceed) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        TempFolder folder;
        std::filesystem::path path = folder.path() / "quorvel.sqlite";
        Signal start;
        std::vector<pid_t> children;
        for (int child = 0; child < 2; ++child) {
            // The parent does not open the file before the children do, as that would create it
            // and take away the race.
            children.push_back(spawn([&] {
                if (!start.await())
                    return int(failedOther);
                QuorvelDatabase::open(path, 15);
                return int(succeeded);
            }));
        }
        start.raise(2);
        for (pid_t child : children)
            EXPECT_EQ(exitCodeOf(child), succeeded);

        auto db = QuorvelDatabase::open(path, 15);
        auto identifiers = db->read([](SQLiteConnection& c) { return Migrator::appliedIdentifiers(c); });
        // Every registered migration, each once.
        const std::vector<Migration> registered = Migrations::migrator().migrations();
        // Equal sizes rule out a migration that was recorded twice or left out. It is an assertion
        // because front() and back() below need a list that is not empty.
        ASSERT_EQ(identifiers.size(), registered.size());
        EXPECT_EQ(identifiers.front(), "v1");
        EXPECT_EQ(identifiers.back(), registered.back().identifier);
    }
}
