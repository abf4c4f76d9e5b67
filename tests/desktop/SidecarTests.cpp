/*
 * Runs short shell scripts as child processes and checks the lines they print, how stopping ends
 * them and how a failed start is reported. Received gathers the lines under its mutex through the
 * handler given to start, while the test thread waits there for a count. The handler keeps a
 * pointer to Received, so each test declares that before the child.
 */
#include "desktop/Sidecar.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <mutex>

#include "QuorvelCore/Base/Error.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace {

// Lines as the reader thread hands them over, with a wait for a count.
struct Received {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> lines;

    Sidecar::LineHandler handler() {
        return [this](std::string line) {
            std::lock_guard lock(mutex);
            lines.push_back(std::move(line));
            arrived.notify_all();
        };
    }
    std::vector<std::string> waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        // Gives up after ten seconds and returns what has come so far, so a caller checks the size
        // before indexing.
        arrived.wait_for(lock, std::chrono::seconds(10), [&] { return lines.size() >= count; });
        return lines;
    }
};

std::string script(const TempFolder& folder, const std::string& body) {
    std::string path = folder.path() / "child";
    std::ofstream(path) << "#!/bin/sh\n" << body;
    // The temporary stream is already closed here, so the whole script is on disk before it gets
    // its execute bit.
    chmod(path.c_str(), 0700);
    return path;
}

TEST(Sidecar, HandsOverEachLineOnceInOrderAndEndsWithItsInput) {
    // A write to a child that has already ended would otherwise kill the test process instead of
    // failing.
    std::signal(SIGPIPE, SIG_IGN);
    TempFolder folder;
    Received received;
    auto child = Sidecar::start(
        script(folder,
               "echo ready\nwhile IFS= read -r l; do\n"
               "  [ \"$l\" = long ] && { head -c 300000 /dev/zero | tr '\\0' y; echo; continue; }\n"
               "  [ \"$l\" = two ] && { printf 'a\\nb\\n'; continue; }\n"
               "  echo \"got $l\"; echo \"to stderr\" >&2\ndone\n"),
        received.handler());
    child->write("one\n");
    child->write("long\n");
    child->write("two\n");
    // One line each for the start, "one" and "long", and two for "two": five, with the text sent
    // to stderr not among them.
    auto lines = received.waitFor(5);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "ready");
    EXPECT_EQ(lines[1], "got one");
    EXPECT_EQ(lines[2], std::string(300000, 'y'));
    EXPECT_EQ(lines[3], "a");
    EXPECT_EQ(lines[4], "b");
    pid_t pid = child->pid();
    auto started = std::chrono::steady_clock::now();
    child->stop(std::chrono::seconds(5));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));  // ended by its input
    // Signal 0 only probes; an unreaped zombie would still be found.
    EXPECT_EQ(::kill(pid, 0), -1);                                                   // reaped
}

TEST(Sidecar, AChildThatIgnoresItsInputsEndIsKilled) {
    TempFolder folder;
    Received received;
    // An ignored TERM stays ignored across exec, and sleep never reads its input.
    auto child = Sidecar::start(script(folder, "trap '' TERM\nexec sleep 30\n"), received.handler());
    pid_t pid = child->pid();
    auto started = std::chrono::steady_clock::now();
    child->stop(std::chrono::milliseconds(200));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(::kill(pid, 0), -1);
}

TEST(Sidecar, AMissingProgramFailsWithTheSystemsText) {
    Received received;
    try {
        Sidecar::start("/nonexistent/quorvel-server", received.handler());
        FAIL() << "started";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "No such file or directory");
    }
}

}  // namespace
}  // namespace quorvel
