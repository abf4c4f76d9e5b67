// The run lock within one process and across real processes: the other holders are forked children,
// since only a separate process shows what the kernel's flock decides.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "QuorvelCore/Measurement/RunLock.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/ProcessSignal.h"
#include "support/TempFolder.h"

// Checks what acquire, tryAcquire, release and destruction of a RunLock do to the lock file, the
// open descriptors and the answers given. Tests that need a second process run a lambda through
// child, which hands its int back as an exit code; codeOf turns an Acquisition into such a code,
// so both sides compare plain numbers. Where order matters between processes, pipes carry the turn
// from one to the other. Every flock passes through the replacement below, whose counter must be
// zero for the kernel to decide.
extern char** environ;

// Interrupted locks, which a real signal cannot be timed to cause: while `flockInterruptions` is above
// zero, each flock of this program fails with EINTR and counts it down. Every other call goes to the
// kernel as it would without this definition, which the program's own takes the place of libc's.
namespace {
// Atomic because flock may be entered from several threads at once, as in the test with eight of
// them.
std::atomic<int> flockInterruptions{0};
}
extern "C" int flock(int fd, int operation) {
    if (flockInterruptions.load() > 0) {
        --flockInterruptions;
        errno = EINTR;
        return -1;
    }
    // The raw system call avoids calling this function again. It sets errno and returns -1 on
    // failure just as libc's flock does, so callers see no difference.
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

using namespace quorvel;
using Acquisition = RunLock::Acquisition;

namespace {

using Pipe = quorvel::testing::ProcessSignal;
using quorvel::testing::exitCodeOf;

// Runs fn in a forked child; the child's exit code is fn's answer.
pid_t child(const std::function<int()>& fn) {
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    // The child must leave through _exit and never return into the test. Returning would run the
    // rest of the suite twice, and destructors of the copied objects could act on the parent's
    // folder or on a lock shared through the fork.
    if (pid == 0) {
        // Stays 99 if fn throws, a value no lambda here returns, so an exception can't pass for an
        // answer.
        int code = 99;
        try {
            code = fn();
        } catch (...) {
        }
        ::_exit(code);
    }
    return pid;
}

// Exit codes of a child's attempt.
int codeOf(const Acquisition& answer) {
    switch (answer.kind) {
        case Acquisition::Kind::acquired:
            return 0;
        case Acquisition::Kind::busy:
            return 1;
        case Acquisition::Kind::failed:
            return 2;
    }
    // Reached only if kind holds none of the three enumerators. Codes 4 and 5 are used by a test
    // for its own findings, so new codes must avoid them.
    return 3;
}

// The iterator's own descriptor on the directory is counted too. Each call includes it, so results
// are good for comparing with one another but not as exact totals.
size_t openDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// GoogleTest builds a new fixture for each test, so no lock file carries over. The folder must be
// declared before the path, whose initializer reads it.
class RunLockTest : public ::testing::Test {
  protected:
    TempFolder data{"keldra-runlock"};
    std::filesystem::path file = data.path() / "agent.lock";
};

}  // namespace

TEST_F(RunLockTest, FirstAttemptCreatesAnEmptyOwnerOnlyFileAndHoldsIt) {
    RunLock lock(file);
    EXPECT_FALSE(std::filesystem::exists(file)) << "building the lock touched the file";
    EXPECT_EQ(lock.descriptor(), -1);

    EXPECT_EQ(lock.acquire(), Acquisition::acquired());
    EXPECT_GE(lock.descriptor(), 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask keeps the group and other bits: mode 0600 gives 0, while 0640 gives 040 and fails.
    EXPECT_EQ(info.st_mode & 077, 0u) << "the lock file is readable by others";

    lock.release();
    EXPECT_EQ(lock.descriptor(), -1);
    EXPECT_TRUE(std::filesystem::exists(file)) << "the lock file must stay between runs";
}

TEST_F(RunLockTest, OneObjectTurnsAwayASecondRunOfItsOwnProcess) {
    RunLock lock(file);
    EXPECT_TRUE(lock.tryAcquire());
    const int32_t held = lock.descriptor();
    EXPECT_EQ(lock.acquire(), Acquisition::busy());
    EXPECT_FALSE(lock.tryAcquire());
    EXPECT_EQ(lock.descriptor(), held) << "a refused attempt changed the held lock";

    lock.release();
    EXPECT_EQ(lock.acquire(), Acquisition::acquired());
}

// A flock belongs to the open file description, not to the process, so two objects that each open
// the file conflict even inside one process.
TEST_F(RunLockTest, TwoObjectsOnOnePathExcludeEachOther) {
    auto first = std::make_unique<RunLock>(file);
    RunLock second(file);
    ASSERT_EQ(first->acquire(), Acquisition::acquired());

    const size_t before = openDescriptors();
    EXPECT_EQ(second.acquire(), Acquisition::busy());
    EXPECT_EQ(openDescriptors(), before) << "a busy attempt kept its file open";
    EXPECT_EQ(second.descriptor(), -1);

    first.reset();  // destruction releases
    EXPECT_EQ(second.acquire(), Acquisition::acquired());
}

TEST_F(RunLockTest, ReleasingWithoutHoldingDoesNothing) {
    RunLock holder(file);
    ASSERT_TRUE(holder.tryAcquire());
    {
        RunLock idle(file);
        idle.release();
        idle.release();
        EXPECT_EQ(idle.descriptor(), -1);
    }  // and neither does its destruction
    RunLock other(file);
    EXPECT_EQ(other.acquire(), Acquisition::busy()) << "an idle object's release freed another's lock";
    holder.release();
    holder.release();
    EXPECT_EQ(other.acquire(), Acquisition::acquired());
}

TEST_F(RunLockTest, AttemptsFromManyThreadsOnOneObjectGiveOneHolder) {
    RunLock lock(file);
    std::atomic<int> acquired = 0;
    std::atomic<int> busy = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            const Acquisition answer = lock.acquire();
            (answer == Acquisition::acquired() ? acquired : busy)++;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // No thread releases, so the first success holds until the end: one acquired and seven busy,
    // whatever the scheduling.
    EXPECT_EQ(acquired, 1);
    EXPECT_EQ(busy, 7);
}

TEST_F(RunLockTest, AnotherProcessIsTurnedAwayAtOnceWhileARunHoldsTheLock) {
    RunLock lock(file);
    ASSERT_TRUE(lock.tryAcquire());

    const pid_t asking = child([&] {
        RunLock theirs(file);
        // Counted inside the child, after the fork, so the descriptors inherited from the parent
        // are in both counts and cancel out.
        const size_t before = openDescriptors();
        const auto start = std::chrono::steady_clock::now();
        const Acquisition answer = theirs.acquire();
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1))
            return 4;  // it waited
        if (openDescriptors() != before || theirs.descriptor() != -1)
            return 5;  // it kept the file open
        return codeOf(answer);
    });
    EXPECT_EQ(exitCodeOf(asking), codeOf(Acquisition::busy()));

    lock.release();
    const pid_t after = child([&] { return codeOf(RunLock(file).acquire()); });
    EXPECT_EQ(exitCodeOf(after), codeOf(Acquisition::acquired()));
}

TEST_F(RunLockTest, TheLockIsFreeOnceTheHoldingProcessReleasesOrIsKilled) {
    struct Case {
        const char* name;
        bool killed;
    } cases[] = {{"released", false}, {"killed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two pipes, one for each direction: the child raises holding after each step it finishes,
        // and the parent raises letGo to allow the next.
        Pipe holding;
        Pipe letGo;
        const pid_t holder = child([&] {
            RunLock theirs(file);
            if (!theirs.tryAcquire())
                return 1;
            holding.raise();
            letGo.await();
            theirs.release();
            holding.raise();
            letGo.await();  // stays alive after releasing
            return 0;
        });
        ASSERT_TRUE(holding.await()) << "the child did not get the lock";

        RunLock ours(file);
        EXPECT_EQ(ours.acquire(), Acquisition::busy());
        if (c.killed) {
            ::kill(holder, SIGKILL);
            // Waiting for the killed child comes before the next attempt, because the kernel drops
            // the lock only when the dying process's descriptors are closed. A death by signal is
            // reported as -1.
            EXPECT_EQ(exitCodeOf(holder), -1);
        } else {
            letGo.raise();
            // The second signal arrives after release while the child still lives, so the success
            // below comes from release and not from the process ending.
            ASSERT_TRUE(holding.await());
        }
        EXPECT_EQ(ours.acquire(), Acquisition::acquired());
        ours.release();
        if (!c.killed) {
            letGo.raise();
            EXPECT_EQ(exitCodeOf(holder), 0);
        }
    }
}

TEST_F(RunLockTest, AProgramStartedDuringARunDoesNotKeepTheLockAfterTheRunsProcessEnds) {
    // The run's process starts a long-lived program (a browser opened from the window, systemctl) and
    // then ends without releasing, as after a crash. Only close-on-exec keeps the program from holding
    // the lock file open, and so the lock, for as long as it lives.
    int pids[2];
    // Carries the started program's pid back to the test, since an exit code keeps only eight
    // bits.
    ASSERT_EQ(::pipe(pids), 0);
    const pid_t run = child([&] {
        RunLock theirs(file);
        if (!theirs.tryAcquire())
            return 1;
        pid_t program = 0;
        char sleepPath[] = "/bin/sleep";
        // Long enough to outlast the checks, yet finite, so the program ends by itself if the test
        // stops before killing it.
        char seconds[] = "30";
        char* argv[] = {sleepPath, seconds, nullptr};
        if (::posix_spawn(&program, sleepPath, nullptr, nullptr, argv, environ) != 0)
            return 2;
        if (::write(pids[1], &program, sizeof program) != sizeof program)
            return 3;
        return 0;  // _exit: no release, no destructor
    });
    EXPECT_EQ(exitCodeOf(run), 0);
    pid_t program = 0;
    ASSERT_EQ(::read(pids[0], &program, sizeof program), static_cast<ssize_t>(sizeof program));
    ::close(pids[0]);
    ::close(pids[1]);
    // Signal 0 delivers nothing and only checks that the pid exists. Without a living program, the
    // acquire below would succeed even if the descriptor had been inherited.
    ASSERT_EQ(::kill(program, 0), 0) << "the started program is already gone";

    RunLock next(file);
    EXPECT_EQ(next.acquire(), Acquisition::acquired()) << "the started program inherited the lock";
    ::kill(program, SIGKILL);
}

TEST_F(RunLockTest, AnUnusableFileFailsWithItsErrnoAndText) {
    // Pins the language to English for the lambda, because one expectation compares literal text.
    Strings::scoped.withValue(UILanguage::en, [&] {
        // The folder "gone" is never created, so opening the file gives ENOENT; acquire does not
        // make missing parents.
        RunLock missing(data.path() / "gone" / "agent.lock");
        const Acquisition answer = missing.acquire();
        EXPECT_EQ(answer, Acquisition::failed(ENOENT));
        EXPECT_EQ(missing.descriptor(), -1);
        EXPECT_EQ(Strings::Errors::plain(RunLockError(answer.code)), "Keldra’s data folder is missing");

        // sysfs refuses new files to everyone, root included.
        RunLock refused("/sys/agent.lock");
        const Acquisition denied = refused.acquire();
        ASSERT_EQ(denied.kind, Acquisition::Kind::failed);
        // Which of the two codes comes back depends on how sysfs is mounted and who runs the test,
        // so both are accepted and the text is compared using the code received.
        EXPECT_TRUE(denied.code == EACCES || denied.code == EROFS) << denied;
        EXPECT_EQ(Strings::Errors::plain(RunLockError(denied.code)),
                  Strings::Health::lockFailed(denied.code));
        // Shows that the text varies with the code, so the equality above isn't met by one fixed
        // sentence.
        EXPECT_NE(Strings::Health::lockFailed(denied.code), Strings::Health::lockFailed(0));
    });
}

TEST(RunLockErrorTest, EqualByCode) {
    EXPECT_EQ(RunLockError(13), RunLockError(13));
    EXPECT_FALSE(RunLockError(13) == RunLockError(2));
    EXPECT_EQ(RunLockError(28).code(), 28);
}

TEST(RunLockInterrupted, AnInterruptedLockIsTriedOnceMoreThenAnswersFailed) {
    TempFolder folder("keldra-runlock-eintr");
    RunLock lock(folder.path() / "agent.lock");

    // The first flock fails with EINTR and brings the counter to 0, so the retry reaches the
    // kernel and gets the lock.
    flockInterruptions = 1;
    EXPECT_EQ(lock.acquire(), Acquisition::acquired());
    lock.release();

    // Both the first call and its single retry are interrupted, so the answer is failed with
    // EINTR. An unlimited retry would reach the kernel on the third call and answer acquired.
    flockInterruptions = 2;
    EXPECT_EQ(lock.acquire(), Acquisition::failed(EINTR));
    // Ensures the last attempt reaches the kernel however many calls the previous one made. Its
    // success also shows that the failed attempt left the object holding nothing, or the answer
    // would be busy.
    flockInterruptions = 0;
    EXPECT_EQ(lock.acquire(), Acquisition::acquired());
}
