// Starting other programs without a shell, and finding them on the search path.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/Linux.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace Linux_ProcessTests {

namespace fs = std::filesystem;
using testing::ScopedVariable;

// A full path, because run does not search PATH.
const fs::path shell = "/bin/sh";

// An open descriptor without close-on-exec, numbered well above the standard ones.
class LeakyDescriptor {
  public:
    LeakyDescriptor() {
        int opened = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
        // A copy made by dup2 has close-on-exec off, so it stays open across an exec unless the
        // code that starts the child closes it. The number is the one the probes below look for.
        fd_ = ::dup2(opened, 57);
        ::close(opened);
    }
    ~LeakyDescriptor() { ::close(fd_); }
    // Not copyable, since a second owner would close the same number again.
    LeakyDescriptor(const LeakyDescriptor&) = delete;
    LeakyDescriptor& operator=(const LeakyDescriptor&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_ = -1;
};

// The permissions decide whether the file can be run; some tests leave out the execute bit on
// purpose. The stream is a temporary, so it is flushed and closed before the permissions are set
// and before anything runs the file.
void writeExecutable(const fs::path& file, fs::perms permissions) {
    std::ofstream(file) << "#!/bin/sh\nexit 0\n";
    fs::permissions(file, permissions);
}

TEST(LinuxRun, StatusAndBothStreamsInOneText) {
    // A normal exit gives the program's own code, and an end by signal gives 128 plus its number,
    // so TERM reads as 143 and KILL as 137. A script that exits with 143 itself would look the
    // same. In the scripts, $$ is the shell's own process id.
    struct Case {
        std::string script;
        int32_t status;
        std::string output;
    } cases[] = {
        {"printf out; printf err >&2; exit 3", 3, "outerr"},
        {"printf 'only error' >&2", 0, "only error"},
        {"printf 'only output'", 0, "only output"},
        {"exit 255", 255, ""},
        {"kill -TERM $$", 128 + 15, ""},
        {"kill -KILL $$", 128 + 9, ""},
    };
    for (const Case& c : cases) {
        auto result = Linux::run(shell, {"-c", c.script});
        // Fatal, because an absent result must not be dereferenced.
        ASSERT_TRUE(result) << c.script;
        EXPECT_EQ(result->status, c.status) << c.script;
        EXPECT_EQ(result->output, c.output) << c.script;
    }
}

TEST(LinuxRun, ArgumentsReachTheProgramUntouched) {
    // No shell sits between: quotes, spaces, variables and patterns arrive as written.
    auto result = Linux::run(shell, {"-c", "for a in \"$@\"; do printf '[%s]' \"$a\"; done", "name", "a b",
                                     "$HOME", "*", "'q'", ""});
    ASSERT_TRUE(result);
    // With -c, the first argument after the script becomes $0, so "name" is not printed; the empty
    // argument at the end still arrives, as "[]".
    EXPECT_EQ(result->output, "[a b][$HOME][*]['q'][]");
}

TEST(LinuxRun, ProgramThatCannotStartGivesNothing) {
    TempFolder folder;
    const fs::path plain = folder.path() / "not-executable";
    writeExecutable(plain, fs::perms::owner_read | fs::perms::owner_write);
    // Three ways for a start to fail: no such file, a file without execute permission, and a
    // folder. An absent result means the program did not run, which differs from one that ran and
    // gave a nonzero status.
    for (const fs::path& program : {folder.path() / "missing", plain, folder.path()}) {
        EXPECT_FALSE(Linux::run(program, {})) << program;
        EXPECT_FALSE(Linux::run(program, {}, "input")) << program;
    }
}

TEST(LinuxRun, ProgramIsNotLookedUpOnThePath) {
    // A bare name has to be turned into a path first, as which does.
    EXPECT_FALSE(Linux::run("sh", {"-c", "exit 0"}));
}

TEST(LinuxRun, InputIsFedAndClosed) {
    // The last input, 1 MiB, is more than a pipe holds by default. cat stops reading once its own
    // output is full, so run has to write and read in turn; sending everything before reading
    // would leave both sides waiting.
    struct Case {
        std::string input;
    } cases[] = {{""}, {"hello\nworld"}, {std::string(1 << 20, 'x')}};
    for (const Case& c : cases) {
        auto result = Linux::run("/bin/cat", {}, c.input);
        ASSERT_TRUE(result) << c.input.size();
        EXPECT_EQ(result->status, 0);
        EXPECT_EQ(result->output.size(), c.input.size());
        EXPECT_EQ(result->output, c.input);
    }
}

TEST(LinuxRun, ProgramThatIgnoresItsInputDoesNotEndTheCaller) {
    // The child exits without reading: the rest of the input meets a closed pipe, not SIGPIPE.
    auto result = Linux::run(shell, {"-c", "printf done"}, std::string(4 << 20, 'x'));
    // Input the child left unread is not an error: the answer is still its own status and output.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 0);
    EXPECT_EQ(result->output, "done");
}

TEST(LinuxRun, InvalidUTF8IsReplaced) {
    auto result = Linux::run(shell, {"-c", "printf 'a\\377b\\303'"});
    ASSERT_TRUE(result);
    // "\377" is the byte 0xFF, and "\303" is 0xC3, the start of a two-byte character cut off by
    // the end; each becomes one U+FFFD. The literal is split because "b" would otherwise be read
    // as a further hex digit of "\xBD".
    EXPECT_EQ(result->output,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

TEST(LinuxRun, ChildInheritsNoDescriptorAboveTwo) {
    LeakyDescriptor leaky;
    // Shows that the descriptor is really open here; otherwise the probe would find nothing to
    // report and prove nothing.
    ASSERT_EQ(leaky.fd(), 57);
    // Prints each number for which the shell has an open descriptor, so a leaked one would add "57
    // " to the output.
    const std::string probe = "for n in 0 1 2 57; do [ -e /proc/$$/fd/$n ] && printf \"$n \"; done";
    auto result = Linux::run(shell, {"-c", probe}, "");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "0 1 2 ");
    // feed gives back no output, so here the script has to answer through its exit status.
    EXPECT_TRUE(Linux::feed(shell, {"-c", "[ ! -e /proc/$$/fd/57 ] && [ -e /proc/$$/fd/2 ]"}, ""));
}

// A signal set of /proc/<pid>/status, such as "SigIgn:\t0000000000001000".
unsigned long long signalMask(const std::string& status, const std::string& field) {
    // The value is 16 hexadecimal digits after a colon and a tab, the two characters skipped
    // below. In the example above, 0x1000 has bit 12 set, which stands for signal 13, SIGPIPE.
    const size_t at = status.find(field + ":\t");
    EXPECT_NE(at, std::string::npos) << field;
    // An absent field answers with every bit set, so the checks that expect a bit to be clear fail
    // as well.
    return at == std::string::npos ? ~0ULL
                                   : std::stoull(status.substr(at + field.size() + 2, 16), nullptr, 16);
}

TEST(LinuxRun, ChildStartsWithDefaultSignals) {
    // An ignored SIGPIPE or a blocked signal of the caller would otherwise survive into the child.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t mask;
    // The mask belongs to the calling thread and passes to a child started from it, so it is set
    // on the thread that calls run.
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &mask), 0);
    auto result = Linux::run("/bin/cat", {"/proc/self/status"});
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    ::sigaction(SIGPIPE, &previous, nullptr);
    // Checked after both settings are put back, because a fatal check leaves the test at once and
    // the tests after it would run with SIGPIPE ignored and SIGUSR1 blocked.
    ASSERT_TRUE(result);
    // Signal n is bit n - 1, and the shift binds tighter than the "&", so this reads a single bit.
    EXPECT_FALSE(signalMask(result->output, "SigBlk") >> (SIGUSR1 - 1) & 1) << result->output;
    EXPECT_FALSE(signalMask(result->output, "SigIgn") >> (SIGPIPE - 1) & 1) << result->output;
}

TEST(LinuxRun, ThreadsAtOnceEachGetTheirOwnOutput) {
    constexpr int count = 8;
    // Sized before any thread starts: each thread writes its own element and the vector does not
    // grow, so no lock is needed.
    std::vector<std::optional<Linux::RunResult>> results(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&results, i] {
            // A different letter for each thread, and more than a pipe holds by default, so output
            // that ended up in the wrong result would show.
            results[static_cast<size_t>(i)] = Linux::run("/bin/cat", {}, std::string(100000, char('a' + i)));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(results[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(results[static_cast<size_t>(i)]->output, std::string(100000, char('a' + i))) << i;
    }
}

// Another exit code, an end by signal and a program that cannot start all give false, so a caller
// cannot tell them apart. Input the program leaves unread does not count against it.
TEST(LinuxFeed, TrueExactlyWhenTheProgramExitsWithZero) {
    const std::string check = "read line; [ \"$line\" = secret ]";
    EXPECT_TRUE(Linux::feed(shell, {"-c", check}, "secret\n"));
    EXPECT_FALSE(Linux::feed(shell, {"-c", check}, "other\n"));
    EXPECT_FALSE(Linux::feed(shell, {"-c", "kill -TERM $$"}, ""));
    EXPECT_FALSE(Linux::feed("/nonexistent/program", {}, "data"));
    EXPECT_TRUE(Linux::feed(shell, {"-c", "exit 0"}, std::string(4 << 20, 'x')));
}

// The shell inspects its own descriptors: -ef follows both paths and holds when they are the same
// file.
TEST(LinuxFeed, OutputGoesToTheNullDevice) {
    // Both streams are the null device, so writing to them succeeds and nothing reaches ours.
    EXPECT_TRUE(
        Linux::feed(shell, {"-c", "[ /proc/$$/fd/1 -ef /dev/null ] && [ /proc/$$/fd/2 -ef /dev/null ]"}, ""));
}

TEST(LinuxLaunch, StartsAndReturnsAtOnce) {
    TempFolder folder;
    const fs::path mark = folder.path() / "started";
    const auto before = std::chrono::steady_clock::now();
    // The path goes in as $0, so the script needs no quoting around it.
    ASSERT_TRUE(Linux::launch(shell, {"-c", "sleep 1; echo > \"$0\"", mark.string()}));
    // The child sleeps for a second before it writes, so coming back within 900 ms shows that
    // launch did not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(900));
    EXPECT_FALSE(fs::exists(mark));
    // Waits up to 5 seconds (100 times 50 ms) but stops as soon as the file is there.
    for (int i = 0; i < 100 && !fs::exists(mark); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(mark));
}

TEST(LinuxLaunch, ProgramThatCannotStartGivesFalse) {
    EXPECT_FALSE(Linux::launch("/nonexistent/program", {}));
}

class LinuxWhich : public ::testing::Test {
  protected:
    LinuxWhich() {
        fs::create_directories(first);
        fs::create_directories(second);
    }
    // Must stay above first and second: members are initialised in the order they are declared,
    // and both paths are built from this one.
    TempFolder folder;
    const fs::path first = folder.path() / "first";
    const fs::path second = folder.path() / "second";
};

TEST_F(LinuxWhich, FirstExecutableFileOnThePath) {
    const auto executable = fs::perms::owner_all;
    writeExecutable(first / "tool", executable);
    writeExecutable(second / "tool", executable);
    writeExecutable(first / "plain", fs::perms::owner_read | fs::perms::owner_write);
    writeExecutable(second / "plain", executable);
    // Folders carry execute permission too, so a check of permission alone would pick this one
    // over the file in second.
    fs::create_directories(first / "folder");
    writeExecutable(second / "folder", executable);
    // The expected answer is the link's own path in first, not the file it leads to.
    fs::create_symlink(second / "tool", first / "linked");

    // The empty entries at the start, in the middle and at the end, which a shell would take as
    // the current folder, must not upset the search.
    ScopedVariable path("PATH", "::" + first.string() + "::" + second.string() + ":");
    struct Case {
        std::string name;
        std::optional<fs::path> expected;
    } cases[] = {
        {"tool", first / "tool"},     {"plain", second / "plain"}, {"folder", second / "folder"},
        {"linked", first / "linked"}, {"absent", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Linux::which(c.name), c.expected) << c.name;
}

TEST_F(LinuxWhich, EmptyPathFindsNothing) {
    writeExecutable(first / "tool", fs::perms::owner_all);
    ScopedVariable path("PATH", "");
    // A PATH that is set but empty is not the same as an absent one, for which the standard
    // folders are searched.
    EXPECT_EQ(Linux::which("sh"), std::nullopt);
}

TEST_F(LinuxWhich, AbsentPathSearchesTheStandardFolders) {
    ScopedVariable path("PATH", std::nullopt);
    std::optional<fs::path> expected;
    // Where sh lies differs between systems, so the expected path is worked out here, trying the
    // folders in the order which is to use.
    for (const char* folder : {"/usr/local/bin", "/usr/bin", "/bin"}) {
        const fs::path candidate = fs::path(folder) / "sh";
        if (::access(candidate.c_str(), X_OK) == 0) {
            expected = candidate;
            break;
        }
    }
    ASSERT_TRUE(expected);
    EXPECT_EQ(Linux::which("sh"), expected);
}

// The command a text names for a program beside this one is what the user can type: its name when
// PATH leads to that program, else the full path (as after a build, with the programs in build/bin).
TEST_F(LinuxWhich, CommandBesideIsTheNameOnlyWhenThePathFindsThatProgram) {
    const fs::path self = second / "quorvel-server";
    writeExecutable(self, fs::perms::owner_all);
    writeExecutable(second / "quorvel-agent", fs::perms::owner_all);
    writeExecutable(first / "quorvel-agent", fs::perms::owner_all);
    writeExecutable(second / "not-runnable", fs::perms::owner_read | fs::perms::owner_write);
    // In the third row PATH leads to the program of that name in first, so typing the name would
    // start the wrong one and the full path is given. When the folder of self holds no program of
    // that name that can be run, or self is not known, the name comes back unchanged.
    struct Case {
        std::string path;
        std::string name;
        std::optional<fs::path> self;
        std::string typed;
    } cases[] = {
        {"/usr/bin", "quorvel-agent", self, (second / "quorvel-agent").string()},
        {second.string(), "quorvel-agent", self, "quorvel-agent"},
        {first.string() + ":" + second.string(), "quorvel-agent", self, (second / "quorvel-agent").string()},
        {"/usr/bin", "absent", self, "absent"},
        {"/usr/bin", "not-runnable", self, "not-runnable"},
        {"/usr/bin", "quorvel-agent", std::nullopt, "quorvel-agent"},
    };
    for (const Case& c : cases) {
        ScopedVariable path("PATH", c.path);
        EXPECT_EQ(Linux::commandBeside(c.name, c.self), c.typed) << c.path << " " << c.name;
    }
}

// Whether a process of that id is gone: ended and reaped (a zombie still answers kill 0).
bool isGone(pid_t pid) {
    // The error is checked too, because kill also fails, with EPERM, for a process that exists but
    // belongs to another user.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Gives -1 while the file is absent or still empty, which the cancellation test takes as not yet
// written.
pid_t pidIn(const fs::path& file) {
    std::ifstream in(file);
    pid_t pid = -1;
    in >> pid;
    return pid;
}

// Measured on the steady clock, so setting the system time does not disturb the limits.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(LinuxRun, AChildPastItsTimeLimitIsKilledAndReaped) {
    TempFolder temp("keldra-run-limit");
    const fs::path pidFile = temp.path() / "pid";
    // The scripts end in exec, so sleep takes over the shell's process id and the number in the
    // file is that of the process to be killed. The cases stop run at different points: reading
    // output that stays open, waiting for the exit once the output is closed, and writing input
    // nobody reads.
    struct Case {
        std::string name;
        std::string script;
        std::optional<std::string> input;
    } cases[] = {
        {"still writing nothing", "echo $$ > '" + pidFile.string() + "'; printf early; exec sleep 30",
         std::nullopt},
        // Its output is closed, so only its exit could end the wait.
        {"output closed", "echo $$ > '" + pidFile.string() + "'; exec sleep 30 >/dev/null 2>&1",
         std::nullopt},
        {"input never read", "echo $$ > '" + pidFile.string() + "'; exec sleep 30",
         std::string(4 << 20, 'x')},
    };
    for (const Case& c : cases) {
        // Removes the id of the case before, which would otherwise pass as gone even if the new
        // child had not started.
        fs::remove(pidFile);
        const auto start = std::chrono::steady_clock::now();
        const std::optional<Linux::RunResult> result = Linux::run(shell, {"-c", c.script}, c.input, 0.5);
        // The limit is half a second; 5 leaves room for a slow machine and is still far from the
        // 30 the child would sleep.
        EXPECT_LT(secondsSince(start), 5) << c.name;
        ASSERT_TRUE(result) << c.name;
        // 137, the same status as for a child that kills itself with KILL, so the status alone
        // does not show that the limit ran out.
        EXPECT_EQ(result->status, 128 + SIGKILL) << c.name;
        EXPECT_TRUE(isGone(pidIn(pidFile))) << c.name;
    }
    // What the child wrote before it was killed is kept.
    EXPECT_EQ(Linux::run(shell, {"-c", "printf early; exec sleep 30"}, std::nullopt, 0.5)->output, "early");

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Linux::feed(shell, {"-c", "echo $$ > '" + pidFile.string() + "'; exec sleep 30"},
                             std::string(4 << 20, 'x'), 0.5));
    EXPECT_LT(secondsSince(start), 5);
    EXPECT_TRUE(isGone(pidIn(pidFile)));
}

TEST(LinuxRun, CancellationKillsTheChildAndReapsItBeforeItThrows) {
    TempFolder temp("keldra-run-cancel");
    const fs::path pidFile = temp.path() / "pid";
    const std::string script = "echo $$ > '" + pidFile.string() + "'; exec sleep 30";
    // feed and run are both tried, since each has to notice the cancellation while it waits for
    // its child.
    for (const bool feeding : {false, true}) {
        fs::remove(pidFile);
        // Written by the task and read after group.wait() returns, so the two accesses do not
        // overlap.
        bool cancelled = false;
        const auto start = std::chrono::steady_clock::now();
        TaskGroup group;
        group.spawn([&] {
            try {
                if (feeding)
                    Linux::feed(shell, {"-c", script}, "data");
                else
                    Linux::run(shell, {"-c", script});
            } catch (const CancellationError&) {
                cancelled = true;
            }
        });
        // Cancels only once the child is known to run. The shell creates the file before echo
        // writes to it, so its existence is not enough and the id must be readable too.
        while (!fs::exists(pidFile) || pidIn(pidFile) <= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        group.cancelAll();
        group.wait();
        EXPECT_TRUE(cancelled) << feeding;
        EXPECT_LT(secondsSince(start), 10) << feeding;
        // Checked without any pause after the wait, so the child has to be reaped by the time the
        // task ends; a zombie would still answer.
        EXPECT_TRUE(isGone(pidIn(pidFile))) << feeding;
    }
}

}  // namespace Linux_ProcessTests
}  // namespace quorvel
