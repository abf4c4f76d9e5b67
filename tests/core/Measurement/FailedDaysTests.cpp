// The failed days kept in the health marks: reading, noting with the 90-day window, and two
// processes noting at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "QuorvelCore/Measurement/FailedDays.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace FailedDaysTests {

using namespace quorvel;
using testvalues::day;

// Runs FailedDays against preference-backed marks, with XDG_CONFIG_HOME pointed into a temporary
// folder for the length of each test. A test plants a raw text under health.failedDays or starts
// with none, calls note or read, and compares the decoded map, once also the stored JSON. The last
// test forks, so that two processes write the same mark together.
class FailedDaysTest : public ::testing::Test {
  protected:
    TempFolder root{"keldra-failed-days"};
    // Empty means the variable was not set at all; TearDown then unsets it again instead of
    // leaving an empty value.
    std::optional<std::string> savedConfig;
    PreferencesHealthMarks marks{"test.failed-days"};

    void SetUp() override {
        // The value is copied into a string at once, because the pointer from getenv may no longer
        // hold after the setenv below.
        if (const char* value = std::getenv("XDG_CONFIG_HOME"))
            savedConfig = value;
        setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
    }
    void TearDown() override {
        if (savedConfig)
            setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
};

// The cases share one store and build on each other, so the absent one must stay first: once a
// text is set, it is only replaced. The last case has a proper day as key but a number where the
// reason should be, and gives nothing either.
TEST_F(FailedDaysTest, ReadingAnAbsentOrBrokenMarkGivesNothing) {
    const struct {
        std::optional<std::string> stored;
    } cases[] = {{std::nullopt}, {"not json"}, {"[1,2]"}, {R"({"2025-06-01":3})"}};
    for (const auto& c : cases) {
        if (c.stored)
            marks.set(*c.stored, "health.failedDays");
        EXPECT_TRUE(FailedDays::read(marks).empty()) << c.stored.value_or("(absent)");
    }
}

// Counted back from 2025-06-01, 2025-03-03 is exactly 90 days away and stays, while 2025-03-01 is
// 92 days away and goes. The second note on the same day replaces "offline" with "disk full".
TEST_F(FailedDaysTest, NotingKeepsNinetyDaysAndDropsKeysThatAreNoDays) {
    marks.set(R"({"2025-03-01":"old","2025-03-03":"edge","soon":"x"})", "health.failedDays");
    FailedDays::note(day("2025-06-01"), "offline", marks);
    FailedDays::note(day("2025-06-01"), "disk full", marks);

    const std::map<std::string, std::string> expected = {{"2025-03-03", "edge"}, {"2025-06-01", "disk full"}};
    EXPECT_EQ(FailedDays::read(marks), expected);
    EXPECT_EQ(marks.string("health.failedDays"), R"({"2025-03-03":"edge","2025-06-01":"disk full"})");
}

TEST_F(FailedDaysTest, ABrokenMarkIsReplacedByTheNewDay) {
    marks.set("{broken", "health.failedDays");
    FailedDays::note(day("2025-06-01"), "offline", marks);
    EXPECT_EQ(FailedDays::read(marks), (std::map<std::string, std::string>{{"2025-06-01", "offline"}}));
}

// The child notes the even offsets 0 to 78 and the parent the odd ones 1 to 79. All 80 days fit
// inside the 90-day window, so none is dropped for its age and a missing day means a lost write.
TEST_F(FailedDaysTest, TwoProcessesNotingAtOnceLoseNeither) {
    constexpr int perProcess = 40;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    const Day base = day("2025-06-01");
    if (child == 0) {
        for (int i = 0; i < perProcess; ++i)
            FailedDays::note(base.adding(2 * i), "child", marks);
        // _exit skips destructors and exit handlers, so the child neither removes the folder the
        // parent still uses nor goes on into the remaining tests.
        _exit(0);
    }
    for (int i = 0; i < perProcess; ++i)
        FailedDays::note(base.adding(2 * i + 1), "parent", marks);
    int status = 0;
    // The mark is read only after the child has ended; read earlier, it could lack days still
    // being noted.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::map<std::string, std::string> days = FailedDays::read(marks);
    EXPECT_EQ(days.size(), 2u * perProcess);
    for (int i = 0; i < 2 * perProcess; ++i)
        EXPECT_EQ(days.count(base.adding(i).string()), 1u) << i;
}

}  // namespace FailedDaysTests
