// The tests' handle on a server child: a child that has ended makes the next request fail, and the test
// goes on to report it; its writes meet a closed pipe, which would otherwise end the test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "QuorvelCore/Base/JSON.h"
#include "support/ServerProcess.h"
#include "support/TempFolder.h"

using quorvel::JSON;
using quorvel::TempFolder;
using quorvel::testing::ServerProcess;

TEST(ServerProcess, ARequestToAChildThatHasEndedFailsAndTheTestGoesOn) {
    TempFolder folder{"keldra-server-process"};
    ServerProcess child("/bin/true", {}, folder.path() / "errors");
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.wait(), std::optional<int>(0));
    // More than the pipe holds, so the write meets the closed end whatever the pipe buffers.
    const JSON answer = child.ask("hello", "{\"padding\":\"" + std::string(1 << 17, 'x') + "\"}", 1);
    EXPECT_TRUE(answer.is_null());
}

TEST(ServerProcess, TheChildStartsWithTheDefaultActionForAClosedPipe) {
    TempFolder folder{"keldra-server-process"};
    // The child reports its SIGPIPE disposition: "SigIgn" in /proc lists the ignored signals (13 is bit 12).
    ServerProcess child("/bin/sh", {}, folder.path() / "errors");
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.write("grep SigIgn /proc/self/status\n"));
    child.closeInput();
    const std::optional<std::string> line = child.readLine();
    ASSERT_TRUE(line.has_value());
    const unsigned long long ignored = std::stoull(line->substr(line->find(':') + 1), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << 12), 0u) << *line;
}
