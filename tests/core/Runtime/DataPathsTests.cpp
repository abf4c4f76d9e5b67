// Where the data folder lies, and the folders ensureDirectories makes in it.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Errors.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace DataPathsTests {

namespace fs = std::filesystem;
using testing::ScopedVariable;

// Follows links, so for a link this is the mode of the folder it leads to. The mask drops the file
// type but keeps the setuid, setgid and sticky bits, so a comparison with 0700 also requires those
// to be clear.
mode_t permissions(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// The shipped identity's folder name, whatever the identity of this build.
AppIdentity shipped() {
    AppIdentity identity = AppIdentity::current();
    identity.bundleID = "app.keldra";
    return identity;
}

// Every test starts from a fixed home and no value for the other two variables, so the machine's
// own settings cannot shift the expected paths. A test that needs another value sets its own
// ScopedVariable on top.
class DataPathsTest : public ::testing::Test {
  protected:
    TempFolder folder;
    ScopedVariable home{"HOME", "/home/someone"};
    ScopedVariable dataHome{"XDG_DATA_HOME", std::nullopt};
    ScopedVariable moved{"QUORVEL_DATA_DIR", std::nullopt};
};

TEST_F(DataPathsTest, MovedFolderHoldsEverythingAndIsACopy) {
    // The data home is given as well, to show that the override wins over it.
    const DataPaths::Environment environment{{"QUORVEL_DATA_DIR", "/tmp/x"}, {"XDG_DATA_HOME", "/srv/data"}};
    const DataPaths paths = DataPaths::from(environment, AppIdentity::current());
    EXPECT_EQ(paths.root, fs::path("/tmp/x"));
    // Lower-case here, but "Logs" in the default folder: the name depends on whether the folder
    // was moved.
    EXPECT_EQ(paths.logs, fs::path("/tmp/x/logs"));
    EXPECT_EQ(paths.database(), fs::path("/tmp/x/quorvel.sqlite"));
    EXPECT_EQ(paths.lock(), fs::path("/tmp/x/agent.lock"));
    EXPECT_EQ(paths.backups(), fs::path("/tmp/x/backups"));
    EXPECT_EQ(paths.icons(), fs::path("/tmp/x/icons"));
    EXPECT_EQ(paths.raw(), fs::path("/tmp/x/raw"));
    EXPECT_TRUE(DataPaths::isCopy(environment));
}

// An empty override counts as none, and a relative data home is passed over in favour of
// .local/share under the home folder. Only an absolute one is used.
TEST_F(DataPathsTest, DefaultFolderIsTheBundleInTheDataHome) {
    struct Case {
        const char* label;
        std::optional<std::string> dataHome;
        DataPaths::Environment environment;
        fs::path root;
    } cases[] = {
        {"empty override", std::nullopt, {{"QUORVEL_DATA_DIR", ""}}, "/home/someone/.local/share/app.keldra"},
        {"no override", std::nullopt, {}, "/home/someone/.local/share/app.keldra"},
        {"relative data home", "relative/dir", {}, "/home/someone/.local/share/app.keldra"},
        {"absolute data home", "/srv/data", {}, "/srv/data/app.keldra"},
    };
    for (const Case& c : cases) {
        // Set in the process and not in the map handed to from: the last case passes an empty map
        // and still expects /srv/data.
        ScopedVariable variable("XDG_DATA_HOME", c.dataHome);
        const DataPaths paths = DataPaths::from(c.environment, shipped());
        EXPECT_EQ(paths.root, c.root) << c.label;
        EXPECT_EQ(paths.logs, c.root / "Logs") << c.label;
        EXPECT_EQ(paths.database(), c.root / "quorvel.sqlite") << c.label;
        EXPECT_FALSE(DataPaths::isCopy(c.environment)) << c.label;
    }
}

TEST_F(DataPathsTest, FolderIsNamedByTheIdentitysBundle) {
    AppIdentity identity = AppIdentity::current();
    identity.bundleID = "app.other";
    EXPECT_EQ(DataPaths::from({}, identity).root, fs::path("/home/someone/.local/share/app.other"));
}

// Unlike a relative data home, a relative override is not ignored: it is joined to the working
// folder, so the root is absolute either way.
TEST_F(DataPathsTest, RelativeOverrideIsTakenFromTheWorkingFolder) {
    const DataPaths paths = DataPaths::from({{"QUORVEL_DATA_DIR", "moved/data"}}, AppIdentity::current());
    EXPECT_EQ(paths.root, fs::current_path() / "moved/data");
    EXPECT_TRUE(paths.root.is_absolute());
}

TEST_F(DataPathsTest, LiveFollowsTheProcessEnvironment) {
    {
        // The inner block ends this variable's life, and the expectation after it relies on the
        // override being gone by then.
        ScopedVariable variable("QUORVEL_DATA_DIR", (folder.path() / "live").string());
        EXPECT_EQ(DataPaths::live().root, folder.path() / "live");
    }
    EXPECT_EQ(DataPaths::live().root,
              fs::path("/home/someone/.local/share") / AppIdentity::current().bundleID);
}

TEST_F(DataPathsTest, EnsureDirectoriesMakesTheLayoutOwnerOnly) {
    // Neither "a" nor "a/b" exists yet, so the missing parent has to be made too.
    const DataPaths paths =
        DataPaths::from({{"QUORVEL_DATA_DIR", (folder.path() / "a/b").string()}}, AppIdentity::current());
    paths.ensureDirectories();
    for (const fs::path& made : {paths.root, paths.raw(), paths.backups(), paths.logs, paths.icons()}) {
        EXPECT_TRUE(fs::is_directory(made)) << made;
        EXPECT_EQ(permissions(made), 0700u) << made;
    }
    // Only folders are made; the database and the lock file must not appear as a side effect.
    EXPECT_FALSE(fs::exists(paths.database()));
    EXPECT_FALSE(fs::exists(paths.lock()));

    // A complete layout again: no error, and a root made wider meanwhile is owner-only once more.
    ASSERT_EQ(::chmod(paths.root.c_str(), 0755), 0);
    // A file inside shows that the second call keeps the folder and does not make it afresh.
    std::ofstream(paths.raw() / "kept") << "x";
    paths.ensureDirectories();
    EXPECT_EQ(permissions(paths.root), 0700u);
    EXPECT_TRUE(fs::exists(paths.raw() / "kept"));
}

TEST_F(DataPathsTest, EveryFolderOfTheLayoutIsNarrowedToOwnerOnlyAtEveryCall) {
    const DataPaths paths =
        DataPaths::from({{"QUORVEL_DATA_DIR", (folder.path() / "shared").string()}}, AppIdentity::current());
    paths.ensureDirectories();
    const fs::path folders[] = {paths.root, paths.raw(), paths.backups(), paths.logs, paths.icons()};
    // Set with chmod because the umask does not cut it down, so each folder really is 0777 before
    // the second call.
    for (const fs::path& made : folders)
        ASSERT_EQ(::chmod(made.c_str(), 0777), 0) << made;
    paths.ensureDirectories();
    for (const fs::path& made : folders)
        EXPECT_EQ(permissions(made), 0700u) << made;
}

// A folder someone else made in a shared place could hold their links and lose our files: refused,
// whichever folder of the layout it is, and left as it was.
TEST_F(DataPathsTest, AFolderAnotherUserOwnsIsRefused) {
    const struct passwd* nobody = ::getpwnam("nobody");
    // Only root may give a folder away, and if "nobody" were the user running the test, the folder
    // would still be our own.
    if (::geteuid() != 0 || nobody == nullptr || nobody->pw_uid == ::geteuid())
        GTEST_SKIP() << "handing a folder to another user needs root and a user \"nobody\"";
    const DataPaths paths =
        DataPaths::from({{"QUORVEL_DATA_DIR", (folder.path() / "shared").string()}}, AppIdentity::current());
    for (const fs::path& planted : {paths.root, paths.logs, paths.raw(), paths.icons()}) {
        // Starts each round from a fresh layout. Otherwise the root handed over in the first round
        // would be refused again in the second, and the error would name it instead of the logs
        // folder.
        fs::remove_all(paths.root);
        paths.ensureDirectories();
        ASSERT_EQ(::chown(planted.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(planted.c_str(), 0777), 0);
        try {
            paths.ensureDirectories();
            ADD_FAILURE() << planted << " was accepted";
        } catch (const DataFolderError& error) {
            EXPECT_EQ(error.kind(), DataFolderError::Kind::otherOwner);
            EXPECT_EQ(error.folder(), planted);
            EXPECT_NE(std::string(error.what()).find(planted.string()), std::string::npos);
        }
        // Root could narrow this folder without an error, so the mode still being 0777 shows that
        // the owner is checked before any mode is set.
        EXPECT_EQ(permissions(planted), 0777u) << "a folder of another user is not changed";
    }
}

// A data folder, or a folder in it, reached through a link (moved to another disk) is used but never
// changed: a mode set through the link would change whatever it leads to. One that others could change
// or only read is refused, saying which and how to make it private.
TEST_F(DataPathsTest, AFolderReachedThroughALinkIsUsedButNeverChanged) {
    using Kind = DataFolderError::Kind;
    // Write access outweighs read access: 0755 and 0750 let others only read and give
    // readableByOthers, while 0770 and 0777 also let them write and give openToOthers.
    const struct Case {
        const char* what;
        mode_t mode;
        Kind kind;
        const char* cause;
    } cases[] = {
        {"others read it", 0755, Kind::readableByOthers, "can be read by other users"},
        {"the group reads it", 0750, Kind::readableByOthers, "can be read by other users"},
        {"the group writes it", 0770, Kind::openToOthers, "can be changed by other users"},
        {"anyone writes it", 0777, Kind::openToOthers, "can be changed by other users"},
    };
    // First the data folder itself is the link, then only the backups folder inside a real data
    // folder.
    for (const bool backups : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (backups ? " (backups)" : " (the data folder)"));
            const fs::path moved = folder.path() / "disk" / "keldra";
            // Takes the temporary folder itself away too; the next line makes it again along with
            // the new target. Links are removed without touching what they lead to.
            fs::remove_all(folder.path());
            fs::create_directories(moved);
            const fs::path root = backups ? folder.path() / "data" : folder.path() / "linked";
            if (backups)
                fs::create_directories(root);
            fs::create_symlink(moved, backups ? root / "backups" : root);
            const DataPaths paths =
                DataPaths::from({{"QUORVEL_DATA_DIR", root.string()}}, AppIdentity::current());
            // The error must name the path as the data folder knows it, the link, and not the
            // folder on the other disk.
            const fs::path refused = backups ? paths.backups() : paths.root;

            ASSERT_EQ(::chmod(moved.c_str(), c.mode), 0);
            try {
                paths.ensureDirectories();
                ADD_FAILURE() << "a folder others could reach was used";
            } catch (const DataFolderError& error) {
                EXPECT_EQ(error.kind(), c.kind);
                EXPECT_EQ(error.folder(), refused);
                EXPECT_EQ(Strings::Errors::plain(error), "the data folder " + refused.string() + " " +
                                                             c.cause + ": run chmod 700 " + refused.string() +
                                                             " to keep it to yourself");
            }
            EXPECT_EQ(permissions(moved), c.mode);
            // Still empty, so the refusal came before any folder was made through the link.
            EXPECT_TRUE(fs::is_empty(moved));

            // What the message advises; chmod on the link's path would reach this same folder. The
            // same call must then succeed.
            ASSERT_EQ(::chmod(moved.c_str(), 0700), 0);
            paths.ensureDirectories();
            EXPECT_EQ(permissions(moved), 0700u);
            // Only a linked root has the layout on the other side; with linked backups, the logs
            // stay in the real data folder.
            if (!backups) {
                EXPECT_TRUE(fs::is_directory(moved / "logs"));
                EXPECT_EQ(permissions(moved / "logs"), 0700u);
            }
        }
    }
}

// The data folder itself is claimed before anything is made in it: another user's gets nothing of ours.
TEST_F(DataPathsTest, NothingIsMadeInADataFolderOfAnotherUser) {
    const DataPaths paths =
        DataPaths::from({{"QUORVEL_DATA_DIR", (folder.path() / "shared").string()}}, AppIdentity::current());
    fs::create_directory(paths.root);
    ASSERT_EQ(::chmod(paths.root.c_str(), 0777), 0);
    // The owner to expect can be passed in, so this runs without root: the folder is ours, and it
    // is the expected user that differs. Run as user 1000, the call expects 1001 and refuses.
    const uid_t someoneElse = ::geteuid() + 1;
    try {
        paths.ensureDirectories(someoneElse);
        FAIL() << "accepted";
    } catch (const DataFolderError& error) {
        EXPECT_EQ(error.kind(), DataFolderError::Kind::otherOwner);
        EXPECT_EQ(error.folder(), paths.root);
    }
    EXPECT_TRUE(fs::is_empty(paths.root));
    EXPECT_EQ(permissions(paths.root), 0777u);
}

TEST_F(DataPathsTest, FirstFolderThatCannotBeMadeStopsTheRest) {
    const DataPaths paths =
        DataPaths::from({{"QUORVEL_DATA_DIR", folder.path().string()}}, AppIdentity::current());
    // Takes the name of the raw folder, so that step fails with ENOTDIR although the root itself
    // is fine.
    std::ofstream(paths.raw()) << "a plain file";
    try {
        paths.ensureDirectories();
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), ENOTDIR);
    }
    // None of the other three exists: raw is made before them, and its failure ends the call at
    // once instead of being collected while the rest goes on.
    EXPECT_FALSE(fs::exists(paths.backups()));
    EXPECT_FALSE(fs::exists(paths.logs));
    EXPECT_FALSE(fs::exists(paths.icons()));
}

}  // namespace DataPathsTests
}  // namespace quorvel
