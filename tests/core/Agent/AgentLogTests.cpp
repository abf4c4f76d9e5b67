// agent.log's bounds: the log moved aside once at its size, one older file kept, and a notice written
// once per launch however often the job offers it.
#include <gtest/gtest.h>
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

// When the older file's name cannot be taken, the log stays where it is and is appended to.
TEST(AgentLog, AMoveThatFailsKeepsAppending) {
    TempFolder folder("keldra-agent-log");
    const fs::path log = folder.path() / "agent.log";
    const std::string full(limit, 'x');
    testfiles::write(log, full);
    fs::create_directories(folder.path() / "agent.log.1" / "inside");
    append(log, "kept");
    EXPECT_EQ(testfiles::text(log), full + "kept\n");
    EXPECT_TRUE(fs::is_directory(folder.path() / "agent.log.1" / "inside"));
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
