/*
 * Checks on real files in temporary folders how Files writes, reads and sweeps files, how it makes
 * folders, and how FileLock takes, moves and releases a lock. A write test typically sets up a
 * name, calls Files, then looks at the disk through small helpers for the mode, the group and the
 * exact set of names, so a leftover temporary shows up as an extra name. Failure tests compare the
 * error's code and often also check that nothing on disk changed. The file mask and the current
 * folder belong to the whole process, so tests that change them put them back. Checks that need
 * root or a second group come last in their test, because skipping ends it.
 */
#include "QuorvelCore/Base/Files.h"
#include "support/FileText.h"
#include "support/SpecialFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <latch>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace FilesTests {

using namespace quorvel;
using namespace std::chrono_literals;

// Sets the file-creation mask for the test's duration.
class Mask {
  public:
    // umask sets the new mask and returns the old one in the same call, so there is no separate
    // read. The mask is shared by all threads of the process.
    explicit Mask(mode_t mask) : saved_(::umask(mask)) {}
    ~Mask() { ::umask(saved_); }

  private:
    mode_t saved_;
};

// Uses lstat, so for a link it reports the link itself and not the file behind it. The 07777 drops
// the file type bits and keeps the permission, set-id and sticky bits, so a plain 0600 file
// compares equal to 0600. If lstat fails, the test is marked failed and 0 is returned.
mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Lists one level only, names without their folder. Names that start with a dot are included,
// which is what makes a forgotten temporary visible to the callers that compare the whole set.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(Files, OwnerOnlyMaskIs077) {
    // Needed less for its 022 than for its destructor: the call under test changes the process's
    // mask, which would otherwise carry over into later tests.
    Mask mask(022);
    Files::useOwnerOnlyMask();
    // The mask can only be read by setting another, so this call reads 077 and leaves 022 behind
    // until Mask restores the original.
    EXPECT_EQ(::umask(022), mode_t(077));
}

TEST(Files, WriteAtomicallyCreatesAnOwnerOnlyFile) {
    TempFolder folder;
    Mask mask(022);  // the mode must not depend on the mask
    const fs::path file = folder.path() / "preferences.json";
    Files::writeAtomically(file, "{\"language\":\"fr\"}");
    EXPECT_EQ(testfiles::text(file), "{\"language\":\"fr\"}");
    EXPECT_EQ(modeOf(file), mode_t(0600));
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"preferences.json"});
}

TEST(Files, WriteAtomicallyReplacesTheContentsAndLeavesNoTemporary) {
    TempFolder folder;
    const fs::path file = folder.path() / "agent-task.json";
    { std::ofstream(file) << "an older and much longer text than the new one"; }
    ::chmod(file.c_str(), 0644);
    // The inode number tells the two ways of writing apart. Renaming a new file onto the name
    // brings another inode, while truncating and rewriting keeps the old one and would let a
    // reader see half the contents.
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    Files::writeAtomically(file, "new");
    EXPECT_EQ(testfiles::text(file), "new");
    EXPECT_EQ(modeOf(file), mode_t(0600));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was rewritten in place, not replaced";

    Files::writeAtomically(file, "");
    EXPECT_EQ(testfiles::text(file), "");
    // 3 << 20 is 3145728 bytes, three times Files::smallFileLimit, so the default limit for
    // reading doesn't apply to writing.
    const std::string large(3 << 20, 'q');
    Files::writeAtomically(file, large);
    EXPECT_EQ(testfiles::text(file), large);
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"agent-task.json"});
}

// A group this user may give a file other than its own primary one, if any: root may give any.
std::optional<gid_t> anotherGroup() {
    // Group 1 serves for root unless it is already the effective group; then 2 is taken, so the
    // result always differs from the group a new file would normally get.
    if (::geteuid() == 0)
        return ::getegid() == 1 ? 2 : 1;
    // The first getgroups call, with size 0, only returns the count; the second fills the array. A
    // failure returns -1, which max turns into 0, so it ends as an empty list and no group.
    std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups.resize(
        static_cast<size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    // The list may contain the effective group too, which would prove nothing in the test, so it
    // is passed over.
    for (const gid_t group : groups)
        if (group != ::getegid())
            return group;
    return std::nullopt;
}

// Follows a link, unlike modeOf.
gid_t groupOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_gid;
}

// A file in a folder the user chose is replaced with the mode and group it had, a new one is
// owner-only, and a link at the name is followed, so the link stays and the file it leads to changes.
TEST(Files, AUsersFileKeepsItsModeAndGroupAndALinkToItStays) {
    TempFolder folder;
    // Under this mask a file created with 0664 would come out as 0600, so the modes expected below
    // can only appear if the write sets them explicitly.
    Mask mask(077);
    const fs::path elsewhere = folder.path() / "shared";
    const struct Case {
        const char* what;
        mode_t mode;  // 0 for a file that is not there yet
        bool linked;
        mode_t after;
    } cases[] = {
        {"a new file", 0, false, 0600},
        {"a file others read", 0644, false, 0644},
        {"a file the group writes", 0664, false, 0664},
        {"a file only written", 0200, false, 0200},
        {"a link to a file others read", 0644, true, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the same names, so each starts by clearing what the last one left.
        // Removing a link here removes the link alone, and removing a name that isn't there is no
        // error.
        fs::remove_all(folder.path() / "report.csv");
        fs::remove_all(elsewhere);
        const fs::path file = folder.path() / "report.csv";
        // The file that should change: the link's target in the linked case, otherwise the name
        // itself. The checks below look at this one, and the write is given the other.
        const fs::path real = c.linked ? elsewhere / "report.csv" : file;
        if (c.mode != 0) {
            testfiles::write(real, "old");
            ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
        }
        if (c.linked)
            fs::create_symlink(real, file);
        Files::writeAtomically(file, "new", Files::Folder::users);
        EXPECT_EQ(modeOf(real), c.after);
        EXPECT_EQ(fs::is_symlink(file), c.linked);
        // Must come after the mode check. The 0200 case leaves a file its owner can't read, so the
        // contents could not be compared without this, except by root.
        ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
        EXPECT_EQ(testfiles::text(real), "new");
        // Looks beside the real file. In the cases without a link, the "shared" folder was removed
        // above, so the report is the only name expected here.
        EXPECT_EQ(namesIn(real.parent_path()), std::set<std::string>{"report.csv"});
    }

    // Stands after the loop because GTEST_SKIP returns from the test: the mode and link cases have
    // run by then, whatever groups the user has.
    const std::optional<gid_t> group = anotherGroup();
    if (!group)
        GTEST_SKIP() << "this user is in no group but its own";
    const fs::path file = folder.path() / "team.csv";
    testfiles::write(file, "old");
    // An owner of -1 tells chown to leave the owner alone and change only the group.
    ASSERT_EQ(::chown(file.c_str(), static_cast<uid_t>(-1), *group), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
    Files::writeAtomically(file, "new", Files::Folder::users);
    EXPECT_EQ(groupOf(file), *group);
    EXPECT_EQ(modeOf(file), mode_t(0664));
    EXPECT_EQ(testfiles::text(file), "new");
}

// A link that leads nowhere, or to no file, is never replaced by a file; nor is another user's file
// made this user's. The programs' own files follow a link too, and stay owner-only.
TEST(Files, ALinkToNothingOrAnotherUsersFileIsRefusedAndLeftAsItWas) {
    TempFolder folder;
    const fs::path dangling = folder.path() / "dangling.csv";
    fs::create_symlink(folder.path() / "away" / "report.csv", dangling);
    const fs::path looping = folder.path() / "looping.csv";
    // The link holds its own bare name, which is resolved in the link's folder and so leads back
    // to itself until the system gives up with ELOOP.
    fs::create_symlink(looping.filename(), looping);
    const fs::path toFolder = folder.path() / "to-folder.csv";
    fs::create_directory(folder.path() / "a folder");
    fs::create_symlink(folder.path() / "a folder", toFolder);
    const struct Case {
        fs::path file;
        // Either an errno value or FileError's own notAFile, for a name that can be followed but
        // leads to something other than a file.
        int code;
    } cases[] = {{dangling, ENOENT}, {looping, ELOOP}, {toFolder, FileError::notAFile}};
    for (const Files::Folder whose : {Files::Folder::users, Files::Folder::own}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            const fs::path before = fs::read_symlink(c.file);
            try {
                Files::writeAtomically(c.file, "new", whose);
                ADD_FAILURE() << "written";
            } catch (const FileError& error) {
                EXPECT_EQ(error.code(), c.code);
                // The error names the path the caller passed, not the place the link leads to.
                EXPECT_EQ(error.path(), c.file);
            }
            EXPECT_TRUE(fs::is_symlink(c.file));
            // Still being a link is not enough: comparing the target also rules out a link that
            // was made anew and points elsewhere.
            EXPECT_EQ(fs::read_symlink(c.file), before);
        }
    }
    // The link to a folder must not cause a file, or a temporary, to be left inside that folder.
    EXPECT_TRUE(fs::is_empty(folder.path() / "a folder"));

    // Without Folder::users the old mode isn't kept: a file that had 0644 is 0600 after the write,
    // where the same file written as a user's would stay 0644.
    const fs::path own = folder.path() / "dotfiles" / "preferences.json";
    testfiles::write(own, "{}");
    ASSERT_EQ(::chmod(own.c_str(), 0644), 0);
    fs::create_symlink(own, folder.path() / "preferences.json");
    Files::writeAtomically(folder.path() / "preferences.json", "{\"a\":\"b\"}");
    EXPECT_TRUE(fs::is_symlink(folder.path() / "preferences.json"));
    EXPECT_EQ(testfiles::text(own), "{\"a\":\"b\"}");
    EXPECT_EQ(modeOf(own), mode_t(0600));

    const struct passwd* nobody = ::getpwnam("nobody");
    // Only root can give a file away. Root's writes aren't held back by the file's permissions
    // either, so the EPERM expected below stands for a refusal on account of the owner.
    if (::geteuid() != 0 || nobody == nullptr)
        GTEST_SKIP() << "handing a file to another user needs root and a user \"nobody\"";
    const fs::path theirs = folder.path() / "theirs.csv";
    testfiles::write(theirs, "theirs");
    ASSERT_EQ(::chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(theirs.c_str(), 0664), 0);
    try {
        Files::writeAtomically(theirs, "mine", Files::Folder::users);
        ADD_FAILURE() << "another user's file was replaced";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), EPERM);
    }
    struct stat status {};
    ASSERT_EQ(::stat(theirs.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, nobody->pw_uid);
    EXPECT_EQ(status.st_mode & 07777, mode_t(0664));
    EXPECT_EQ(testfiles::text(theirs), "theirs");
}

TEST(Files, WriteAtomicallyWithARelativePath) {
    TempFolder folder;
    // The current folder is shared by the whole process, so it is put back before the results are
    // checked through full paths.
    const fs::path saved = fs::current_path();
    fs::current_path(folder.path());
    // A bare name has an empty parent path, so the temporary has to end up in the current folder
    // without a folder being named.
    Files::writeAtomically("relative.txt", "here");
    fs::current_path(saved);
    EXPECT_EQ(testfiles::text(folder.path() / "relative.txt"), "here");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"relative.txt"});
}

TEST(Files, FailedWriteThrowsAndRemovesTheTemporary) {
    TempFolder folder;
    // The rename fails: the target is a folder that is not empty.
    const fs::path target = folder.path() / "occupied";
    fs::create_directory(target);
    { std::ofstream(target / "inside") << "x"; }
    try {
        Files::writeAtomically(target, "contents");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), target);
        // Which of the three codes comes back depends on the system and on the step that fails, so
        // each is accepted.
        EXPECT_TRUE(error.code() == EISDIR || error.code() == ENOTEMPTY || error.code() == EEXIST)
            << error.code();
        EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
    }
    // The temporary is made beside its target, so this folder is where one left by the failed
    // write would show.
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"occupied"});
    EXPECT_EQ(namesIn(target), std::set<std::string>{"inside"});
}

TEST(Files, WriteIntoAMissingFolderThrows) {
    TempFolder folder;
    const fs::path file = folder.path() / "missing" / "file.json";
    try {
        Files::writeAtomically(file, "contents");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ENOENT);
        EXPECT_EQ(error.path(), file);
    }
    // A write never makes the missing folder: nothing may appear here, not even the first level of
    // the path.
    EXPECT_TRUE(namesIn(folder.path()).empty());
    // Appending an empty part gives a path that ends in a separator and has no file name, so there
    // is nothing to write to.
    EXPECT_THROW(Files::writeAtomically(folder.path() / "", "x"), FileError);
}

TEST(Files, FileErrorIsAnError) {
    const FileError error("rename onto", "/some/where", ENOSPC);
    const Error& base = error;
    // The detail is put together as action, path, a colon and the system's text for the code.
    EXPECT_EQ(base.detail(), "rename onto /some/where: No space left on device");
    EXPECT_EQ(error.code(), ENOSPC);
    EXPECT_EQ(error.path(), fs::path("/some/where"));
}

// A FIFO, a device or a folder at the name is never read: a FIFO no one writes to would hold the reader
// up, a zero device would fill its memory.
TEST(Files, ReadRefusesANameThatHoldsNoFileWithoutWaitingOnIt) {
    namespace special = quorvel::testing::specialfiles;
    TempFolder folder;
    const fs::path fifo = folder.path() / "fifo";
    special::makeFifo(fifo);
    const fs::path toFifo = folder.path() / "to-fifo";
    fs::create_symlink(fifo, toFifo);
    const fs::path toZero = folder.path() / "to-zero";
    fs::create_symlink(special::zeroDevice(folder.path()), toZero);
    const fs::path inner = folder.path() / "folder";
    fs::create_directory(inner);
    // Two names are the FIFO and the folder themselves and two are links, so the refusal has to
    // look at what a link leads to and not only at the name.
    for (const fs::path& name : {fifo, toFifo, toZero, inner}) {
        Files::FileRead read;
        EXPECT_TRUE(special::returnsWithoutWaiting(fifo, [&] { read = Files::read(name); })) << name;
        EXPECT_EQ(read.outcome, Files::FileRead::Outcome::unreadable) << name;
        EXPECT_EQ(read.error, FileError::notAFile) << name;
    }
    EXPECT_TRUE(S_ISFIFO(special::modeAt(fifo)));
    // With notAFile the message takes another form than with an errno value: the action "read"
    // isn't mentioned, and the path comes first.
    EXPECT_EQ(std::string(FileError("read", toFifo, FileError::notAFile).what()),
              toFifo.string() + " isn't used: it is not a file");
}

// Only a name with nothing at it, in a folder that is there, is missing: a link to nothing, at the
// name or at a folder above it (a disk not mounted yet), may hide a file that is there.
TEST(Files, ANameThatCannotBeFollowedIsUnreadableNotMissing) {
    TempFolder folder;
    const fs::path away = folder.path() / "not-mounted";
    fs::create_symlink(away / "preferences.json", folder.path() / "linked.json");
    fs::create_symlink(away, folder.path() / "linked-folder");
    struct Case {
        fs::path name;
        Files::FileRead::Outcome outcome;
    };
    const std::vector<Case> cases = {
        {folder.path() / "absent.json", Files::FileRead::Outcome::missing},
        {folder.path() / "absent" / "deeper" / "absent.json", Files::FileRead::Outcome::missing},
        {folder.path() / "linked.json", Files::FileRead::Outcome::unreadable},
        {folder.path() / "linked-folder" / "preferences.json", Files::FileRead::Outcome::unreadable},
        {folder.path() / "linked-folder" / "deeper" / "preferences.json",
         Files::FileRead::Outcome::unreadable},
    };
    for (const Case& each : cases) {
        const Files::FileRead read = Files::read(each.name);
        EXPECT_EQ(read.outcome, each.outcome) << each.name;
        // The code is ENOENT in every case, missing or unreadable, so a caller can't tell them
        // apart by the error and has to look at the outcome.
        EXPECT_EQ(read.error, ENOENT) << each.name;
    }
    // Once the link leads to a real folder, the same name turns from unreadable to missing,
    // because it is now certain that no file is there.
    fs::create_directory(away);
    EXPECT_EQ(Files::read(folder.path() / "linked-folder" / "preferences.json").outcome,
              Files::FileRead::Outcome::missing);
}

// A file another program removes and makes anew, over and over, reads as there or as missing, never as
// unreadable: a file made between the open that found none and the look at its name is opened again.
TEST(Files, AFileMadeWhileItIsOpenedReadsAsThereOrMissing) {
    TempFolder folder;
    const fs::path file = folder.path() / "preferences.json";
    std::atomic<bool> stop{false};
    std::thread other([&] {
        // Between the remove and the open the name is empty for a moment, and it fills again right
        // after. A reader can therefore fail to open the file and then find it when it looks at
        // the name.
        while (!stop) {
            fs::remove(file);
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ::close(fd);
        }
    });
    int unreadable = 0;
    // The test can't force the two threads to meet in that gap, so it relies on many rounds.
    // Failures are counted and compared once, after the other thread has ended.
    for (int round = 0; round < 20000; ++round)
        if (Files::read(file).outcome == Files::FileRead::Outcome::unreadable)
            ++unreadable;
    // Has to come before the join, or the other thread would loop for ever.
    stop = true;
    other.join();
    EXPECT_EQ(unreadable, 0);
}

// A file past its limit is not a short file: it is not read, rather than read cut.
TEST(Files, AFilePastTheLimitIsUnreadableRatherThanCut) {
    TempFolder folder;
    const fs::path file = folder.path() / "small.json";
    testfiles::write(file, std::string(100, 'a'));
    // The limit itself is still allowed: 100 bytes with a limit of 100 are read whole, and with 99
    // they are refused with EFBIG.
    const Files::FileRead whole = Files::read(file, 100);
    EXPECT_TRUE(whole.wasRead());
    EXPECT_EQ(whole.contents, std::string(100, 'a'));
    const Files::FileRead past = Files::read(file, 99);
    EXPECT_EQ(past.outcome, Files::FileRead::Outcome::unreadable);
    EXPECT_EQ(past.error, EFBIG);
    // No part of the file is handed over, so a caller that overlooks the outcome doesn't work on
    // its first 99 bytes.
    EXPECT_EQ(past.contents, "");
    EXPECT_EQ(Files::smallFileLimit, size_t{1} << 20);
}

TEST(Files, CreateOwnerOnlyFolderMakesEveryMissingParent) {
    TempFolder folder;
    // A folder made with the usual 0777 would be 0755 under this mask, so 0700 at each level shows
    // that parents get the owner-only mode too, not just the last folder.
    Mask mask(022);
    const fs::path deep = folder.path() / "a" / "b" / "c";
    Files::createOwnerOnlyFolder(deep);
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_EQ(modeOf(folder.path() / "a"), mode_t(0700));
    EXPECT_EQ(modeOf(folder.path() / "a" / "b"), mode_t(0700));
    EXPECT_EQ(modeOf(deep), mode_t(0700));

    // Existing folders are fine and keep their mode; a trailing separator names the same folder.
    ::chmod((folder.path() / "a").c_str(), 0755);
    Files::createOwnerOnlyFolder(deep);
    Files::createOwnerOnlyFolder(deep.string() + "/");
    Files::createOwnerOnlyFolder(folder.path() / "a" / "b" / "d" / "");
    EXPECT_EQ(modeOf(folder.path() / "a"), mode_t(0755));
    EXPECT_TRUE(fs::is_directory(folder.path() / "a" / "b" / "d"));
}

TEST(Files, CreateOwnerOnlyFolderThrowsWhenAFileIsInTheWay) {
    TempFolder folder;
    const fs::path file = folder.path() / "plain";
    { std::ofstream(file) << "x"; }
    try {
        Files::createOwnerOnlyFolder(file);
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ENOTDIR);
        EXPECT_EQ(error.path(), file);
    }
    try {
        // Here the file stands where a parent folder is needed, and the code is the same ENOTDIR
        // as for a file at the name itself.
        Files::createOwnerOnlyFolder(file / "below");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ENOTDIR);
    }
    EXPECT_THROW(Files::createOwnerOnlyFolder(""), FileError);
}

TEST(FileLock, SecondHolderIsRefusedUntilTheFirstReleases) {
    TempFolder folder;
    Mask mask(022);
    const fs::path file = folder.path() / "agent.lock";
    std::optional<FileLock> first = FileLock::tryExclusive(file);
    ASSERT_TRUE(first);
    EXPECT_EQ(modeOf(file), mode_t(0600));
    // A held lock is reported as an empty optional, not as an error. This works even within one
    // process, because flock ties a lock to the open file description and each call opens its own.
    EXPECT_FALSE(FileLock::tryExclusive(file)) << "another file description took a held lock";
    first.reset();
    std::optional<FileLock> second = FileLock::tryExclusive(file);
    EXPECT_TRUE(second);
    // If a release deleted the file, one process could hold a lock on the deleted file while
    // another locks a new file of the same name, and both would believe they were alone.
    EXPECT_TRUE(fs::exists(file)) << "the lock file is never deleted";
}

TEST(FileLock, DescriptorIsCloseOnExec) {
    TempFolder folder;
    const fs::path file = folder.path() / "preferences.json.lock";
    std::optional<FileLock> tried = FileLock::tryExclusive(file);
    ASSERT_TRUE(tried);
    // Without this flag a program started while the lock is held would inherit the descriptor, and
    // the lock would last until that program closed it too.
    EXPECT_TRUE(::fcntl(tried->descriptor(), F_GETFD) & FD_CLOEXEC);
    // The lock must be released first: the call below waits, and it would wait for ever on this
    // test's own lock.
    tried.reset();
    FileLock waited = FileLock::exclusive(file);
    EXPECT_TRUE(::fcntl(waited.descriptor(), F_GETFD) & FD_CLOEXEC);
}

TEST(FileLock, ExcludesAnotherProcess) {
    TempFolder folder;
    const fs::path file = folder.path() / "agent.lock";
    const auto otherProcessGetsIt = [&file] {
        const pid_t child = ::fork();
        if (child == 0) {
            // Opens the file anew because the descriptor inherited through fork shares the
            // parent's lock and would not conflict with it. There is no O_CREAT, so the parent
            // must have made the file already. The child leaves through _exit, which skips the
            // exit handlers and buffered output copied from the test program.
            const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
            ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that was killed counts as not having got the lock.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    {
        FileLock lock = FileLock::exclusive(file);
        EXPECT_FALSE(otherProcessGetsIt());
    }
    EXPECT_TRUE(otherProcessGetsIt());
}

TEST(FileLock, ExclusiveWaitsForTheHolder) {
    TempFolder folder;
    const fs::path file = folder.path() / "preferences.json.lock";
    std::optional<FileLock> holder = FileLock::exclusive(file);
    std::atomic<bool> acquired{false};
    // Makes sure the waiter's thread is running before the pause starts, so the pause isn't spent
    // on starting the thread.
    std::latch asking(1);
    std::thread waiter([&] {
        asking.count_down();
        FileLock lock = FileLock::exclusive(file);
        acquired = true;
    });
    // Once the waiter is asking, a while for the lock it must not get.
    asking.wait();
    std::this_thread::sleep_for(50ms);
    // A slow waiter can't make this check fail by mistake: the lock is still held here, so the
    // flag can only be set if exclusive returned without waiting.
    EXPECT_FALSE(acquired);
    // The release must come before the join, since the waiter can't end until it has the lock.
    holder.reset();
    waiter.join();
    EXPECT_TRUE(acquired);
}

TEST(FileLock, MovingKeepsTheLock) {
    TempFolder folder;
    const fs::path file = folder.path() / "agent.lock";
    const fs::path other = folder.path() / "other.lock";
    FileLock lock = FileLock::exclusive(file);
    FileLock moved(std::move(lock));
    // The source gives up its descriptor, so its destructor has nothing left to release and the
    // lock lives on in the new object alone.
    EXPECT_EQ(lock.descriptor(), -1);
    EXPECT_FALSE(FileLock::tryExclusive(file));

    // Assigning over a lock releases the one it held.
    FileLock target = FileLock::exclusive(other);
    target = std::move(moved);
    // The lock this takes is held by a temporary and released at the end of the line.
    EXPECT_TRUE(FileLock::tryExclusive(other));
    EXPECT_FALSE(FileLock::tryExclusive(file));
    { FileLock gone = std::move(target); }
    // The lock passed to an object that ended with its block, so the name is free although the
    // moved-from target is still in scope.
    EXPECT_TRUE(FileLock::tryExclusive(file));
}

TEST(FileLock, MissingFolderThrows) {
    TempFolder folder;
    const fs::path file = folder.path() / "missing" / "agent.lock";
    try {
        (void)FileLock::tryExclusive(file);
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ENOENT);
        EXPECT_EQ(error.path(), file);
    }
    EXPECT_THROW(FileLock::exclusive(file), FileError);
}

// A link planted at a lock's name is refused, whether it points at a file or at nothing yet.
TEST(FileLock, ALinkAtTheLocksNameIsNotFollowed) {
    TempFolder folder;
    const fs::path victim = folder.path() / "private.txt";
    testfiles::write(victim, "mine");
    const fs::path missing = folder.path() / "not-yet";
    for (const fs::path& target : {victim, missing}) {
        const fs::path file = folder.path() / "agent.lock";
        // Removes the link of the round before and not the file it points to; in the first round
        // there is nothing to remove.
        fs::remove(file);
        fs::create_symlink(target, file);
        try {
            (void)FileLock::tryExclusive(file);
            ADD_FAILURE() << "locked through a link to " << target;
        } catch (const FileError& error) {
            // ELOOP is what open reports when it is told not to follow a link and finds one at the
            // last part of the path.
            EXPECT_EQ(error.code(), ELOOP);
        }
        EXPECT_THROW(FileLock::exclusive(file), FileError);
    }
    EXPECT_EQ(testfiles::text(victim), "mine");
    // Opening with O_CREAT through a dangling link would have created the file it names.
    EXPECT_FALSE(fs::exists(missing));
}

// Has to be called after the file is written, since writing sets the time to now again.
void age(const fs::path& file, std::chrono::seconds by) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - by);
}

// A write in a folder of the programs' own removes what killed writers left there an hour ago or more:
// only names with the temporaries' mark, never a file a user or another program named alike.
TEST(Files, AWriteSweepsStaleTemporariesOfItsFolder) {
    TempFolder folder;
    struct Case {
        std::string name;
        std::chrono::seconds age;
        bool swept;
    };
    // To be swept, a name needs a leading dot, the mark and then exactly six letters or digits,
    // and it must be old enough. Each unswept case breaks one of these: Zz99aa is ten minutes old,
    // Ab-2Cd has a dash, Ab12Cd7 has seven characters, and others lack the mark or the dot.
    const std::vector<Case> cases = {
        {".preferences.json.keldra-tmp-Ab12Cd", std::chrono::hours(2), true},
        {".3f2a9c0d1e2b4a5c.gz.keldra-tmp-x9Y8z7", std::chrono::hours(25), true},
        {".preferences.json.keldra-tmp-Zz99aa", std::chrono::minutes(10), false},  // a write of now
        {".preferences.json.Ab12Cd", std::chrono::hours(2), false},
        {".bashrc.backup", std::chrono::hours(2), false},
        {".places.sqlite", std::chrono::hours(2), false},
        {".env.sample", std::chrono::hours(2), false},
        {".preferences.json.lock", std::chrono::hours(2), false},
        {".hidden", std::chrono::hours(2), false},
        {"preferences.json.keldra-tmp-Ab12Cd", std::chrono::hours(2), false},
        {".preferences.json.keldra-tmp-Ab-2Cd", std::chrono::hours(2), false},
        {".preferences.json.keldra-tmp-Ab12Cd7", std::chrono::hours(2), false},
    };
    for (const Case& c : cases) {
        testfiles::write(folder.path() / c.name, "left over");
        age(folder.path() / c.name, c.age);
    }
    // Its name and age both fit, so only its being a folder keeps it.
    fs::create_directory(folder.path() / ".folder.keldra-tmp-Ab12Cd");
    age(folder.path() / ".folder.keldra-tmp-Ab12Cd", std::chrono::hours(2));

    Files::writeAtomically(folder.path() / "preferences.json", "{}");

    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(folder.path() / c.name), !c.swept) << c.name;
    EXPECT_TRUE(fs::is_directory(folder.path() / ".folder.keldra-tmp-Ab12Cd"));
    EXPECT_EQ(testfiles::text(folder.path() / "preferences.json"), "{}");
}

// A killed export leaves its temporary beside the user's file: the next save into that folder removes
// the stale ones of ours, at every save, and keeps a fresh one (an export under way) and the user's files.
TEST(Files, ASaveInTheUsersFolderSweepsOnlyOurStaleTemporaries) {
    TempFolder folder;
    const fs::path killed = folder.path() / ".ranks.csv.keldra-tmp-Ab12Cd";
    const fs::path underWay = folder.path() / ".history.csv.keldra-tmp-Zz99aa";
    // None of these has both the leading dot and the mark, and all are made two hours old, so it
    // is the name alone that must save them.
    const std::vector<std::string> theUsers = {".ranks.csv.Ab12Cd", ".bashrc.backup", ".notes.txt.a1B2c3",
                                               "ranks.csv.keldra-tmp-Ab12Cd", "report.csv"};
    testfiles::write(killed, "left over");
    age(killed, std::chrono::hours(2));
    testfiles::write(underWay, "being written");
    age(underWay, std::chrono::minutes(10));
    for (const std::string& name : theUsers) {
        testfiles::write(folder.path() / name, "theirs");
        age(folder.path() / name, std::chrono::hours(2));
    }

    Files::writeAtomically(folder.path() / "ranks.csv", "a,b\n", Files::Folder::users);
    std::set<std::string> expected(theUsers.begin(), theUsers.end());
    expected.insert({".history.csv.keldra-tmp-Zz99aa", "ranks.csv"});
    EXPECT_EQ(namesIn(folder.path()), expected);

    // The same process saves there again once the other temporary is stale.
    age(underWay, std::chrono::hours(2));
    // A file written in pieces sweeps just as a single call does. The result is checked only after
    // the commit, so the test leaves open at which step the sweep takes place.
    Files::AtomicFile streamed(folder.path() / "history.csv", Files::Folder::users);
    streamed.append("day\n");
    streamed.commit();
    expected.erase(".history.csv.keldra-tmp-Zz99aa");
    expected.insert("history.csv");
    EXPECT_EQ(namesIn(folder.path()), expected);
    for (const std::string& name : theUsers)
        EXPECT_EQ(testfiles::text(folder.path() / name), "theirs") << name;
}

// While it is written, the file's temporary carries the mark; a name too long to take it is cut in the
// temporary alone, at the start of a character.
TEST(Files, TheTemporaryIsNamedWithTheMark) {
    TempFolder folder;
    // 121 one-byte letters and 60 two-byte ones, with ".csv", make 245 bytes. The dot, the 12-byte
    // mark and six characters take 19 of the 255 allowed, leaving 236. Cutting there would keep
    // 121 + 115 bytes and split a letter, so at most 235 can stay.
    std::string accented = std::string(121, 'r');
    for (int i = 0; i < 60; ++i)
        accented += "\u00E9";
    for (const std::string& name :
         {std::string("ranks.csv"), std::string(240, 'r') + ".csv", accented + ".csv"}) {
        SCOPED_TRACE(name.size());
        Files::AtomicFile out(folder.path() / name);
        out.append("x");
        const std::set<std::string> names = namesIn(folder.path());
        // Before the commit the final name doesn't exist, so the one name in the folder is the
        // temporary.
        ASSERT_EQ(names.size(), 1u);
        const std::string& temporary = *names.begin();
        EXPECT_TRUE(Files::isTemporaryName(temporary)) << temporary;
        EXPECT_LE(temporary.size(), size_t{255});
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the temporary begins with a dot and the first 100 bytes of the name, or all of a shorter
        // name.
        EXPECT_EQ(temporary.rfind("." + name.substr(0, 100), 0), 0u) << temporary;
        // Takes off the dot in front and the mark and six characters behind. For "ranks.csv" the
        // temporary has 28 bytes, and 28 - 19 leaves the 9 of the whole name.
        const std::string kept = temporary.substr(1, temporary.size() - 1 - Files::temporaryMark.size() - 6);
        EXPECT_EQ(name.rfind(kept, 0), 0u) << temporary;
        // The accented letter is the two bytes C3 A9 in UTF-8, so a last byte of C3 would be the
        // first half of one.
        EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xC3) << "a character cut in two";
        out.commit();
        EXPECT_EQ(testfiles::text(folder.path() / name), "x");
        fs::remove(folder.path() / name);
    }
}

}  // namespace FilesTests
