// agent.log's bounds: the log moved aside once at its size, one older file kept, and a notice written
// once per launch however often the job offers it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Agent/AgentLog.h"
#include "support/CapturedStream.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace AgentLogTests {

using namespace quorvel;
namespace fs = std::filesystem;

constexpr off_t limit = 64;

// Opens the log as the launch does and appends one line through the descriptor.
void append(const fs::path& log, const std::string& line) {
    const int fd = AgentLog::open(log, limit);
    const std::string text = line + "\n";
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

TEST(AgentLog, ALogOfItsSizeIsMovedAsideOnceAndOneOlderFileKept) {
    const std::string full(limit - 1, 'x');
    struct Case {
        const char* what;
        std::optional<std::string> log;    // agent.log before; none: no file
        std::optional<std::string> older;  // agent.log.1 before
        std::string logAfter;
        std::optional<std::string> olderAfter;
    };
    const std::vector<Case> cases = {
        {"no log yet", std::nullopt, std::nullopt, "new\n", std::nullopt},
        {"a log under the size", "a\n", std::nullopt, "a\nnew\n", std::nullopt},
        {"a log a byte under the size", std::string(limit - 1, 'x'), "older\n",
         std::string(limit - 1, 'x') + "new\n", "older\n"},
        {"a log of the size", full + "\n", std::nullopt, "new\n", full + "\n"},
        {"a log past the size, over an older one", full + "\n" + full + "\n", "older\n", "new\n",
         full + "\n" + full + "\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder("keldra-agent-log");
        const fs::path log = folder.path() / "agent.log";
        const fs::path older = folder.path() / "agent.log.1";
        if (c.log)
            testfiles::write(log, *c.log);
        if (c.older)
            testfiles::write(older, *c.older);
        append(log, "new");
        EXPECT_EQ(testfiles::text(log), c.logAfter) << c.what;
        EXPECT_EQ(fs::exists(older), c.olderAfter.has_value()) << c.what;
        if (c.olderAfter) {
            EXPECT_EQ(testfiles::text(older), *c.olderAfter) << c.what;
        }
        size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path()))
            ++files;
        EXPECT_EQ(files, c.olderAfter ? 2u : 1u) << c.what;
    }
}

// Years of launches keep two files at most: each move replaces the older file.
TEST(AgentLog, ManyLaunchesKeepTwoFilesAtMost) {
    TempFolder folder("keldra-agent-log");
    const fs::path log = folder.path() / "agent.log";
    for (int launch = 0; launch < 40; ++launch)
        append(log, "launch " + std::to_string(launch) + " " + std::string(20, 'x'));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 2u);
    EXPECT_LT(fs::file_size(log), static_cast<uintmax_t>(limit) + 40);
    EXPECT_LT(fs::file_size(folder.path() / "agent.log.1"), static_cast<uintmax_t>(limit) + 40);
    EXPECT_NE(testfiles::text(log).find("launch 39 "), std::string::npos);
}

// The launch after a move appends to the fresh log and leaves the older file as it is.
TEST(AgentLog, TheNextLaunchAppendsToTheFreshLog) {
    TempFolder folder("keldra-agent-log");
    const fs::path log = folder.path() / "agent.log";
    const std::string full(limit, 'x');
    testfiles::write(log, full);
    append(log, "first");
    append(log, "second");
    EXPECT_EQ(testfiles::text(log), "first\nsecond\n");
    EXPECT_EQ(testfiles::text(folder.path() / "agent.log.1"), full);
}

// When the older file's name is taken by a folder, the log stays where it is, is appended to, and a
// line says why it was not moved.
TEST(AgentLog, AnOlderFileThatIsAFolderKeepsTheLogAndSaysSo) {
    TempFolder folder("keldra-agent-log");
    const fs::path log = folder.path() / "agent.log";
    const std::string full(limit, 'x');
    testfiles::write(log, full);
    fs::create_directories(folder.path() / "agent.log.1" / "inside");
    CapturedStream said(STDERR_FILENO);
    append(log, "kept");
    EXPECT_EQ(said.text(), (folder.path() / "agent.log.1").string() + " isn't used: it is not a file\n");
    EXPECT_EQ(testfiles::text(log), full + "kept\n");
    EXPECT_TRUE(fs::is_directory(folder.path() / "agent.log.1" / "inside"));
}

// A FIFO at the log's name (or a device) is not opened: opening a FIFO to write waits for a reader,
// for ever. The open runs in a child with an alarm, so a blocking open fails the test instead of
// holding it.
TEST(AgentLog, ALogThatIsAFIFOIsNotOpened) {
    TempFolder folder("keldra-agent-log");
    const fs::path log = folder.path() / "agent.log";
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(5);
        const int fd = AgentLog::open(log, limit);
        ::_exit(fd == AgentLog::notAFile ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "the open blocked until signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the FIFO was opened";
    EXPECT_TRUE(fs::is_fifo(log));
    EXPECT_EQ(AgentLog::open("/dev/null", limit), AgentLog::notAFile);
}

TEST(AgentLog, TheSameNoticeIsWrittenOncePerSink) {
    AgentLog::OnceSink sink;
    CapturedStream log(STDERR_FILENO);
    const Note missing{"Keldra", "App com.yq.xmmg.gp can’t be found on Google Play (us)."};
    EXPECT_FALSE(sink.post(missing));
    EXPECT_FALSE(sink.post(missing));
    EXPECT_FALSE(sink.post(Note{"Keldra", "Measuring failed."}));
    EXPECT_FALSE(sink.post(Note{"Budget Buddy", missing.body}));
    EXPECT_FALSE(sink.post(missing));
    EXPECT_EQ(log.text(),
              "[note] Keldra: App com.yq.xmmg.gp can’t be found on Google Play (us).\n"
              "[note] Keldra: Measuring failed.\n"
              "[note] Budget Buddy: App com.yq.xmmg.gp can’t be found on Google Play (us).\n");
}

}  // namespace AgentLogTests
