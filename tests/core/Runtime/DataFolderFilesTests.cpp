// The files inside the data folder, as the programs open them: the database and the files SQLite keeps
// beside it, the run and backup locks, and the raw archive's folders and answers. A data folder that
// was once open to everyone may still hold files another user planted there: a file of another user is
// refused with the data folder's error, and a link at any of the names is never followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "QuorvelCore/Backups/Backup.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Measurement/RunLock.h"
#include "QuorvelCore/Records/Runtime/AppIdentity.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Search/RawArchive.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A user id that is not ours: "nobody" on Debian.
constexpr uid_t otherUser = 65534;
const Day march7{2026, 3, 7};

class DataFolderFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { paths.ensureDirectories(); }

    // One use of the data folder by the code that opens its files.
    struct Use {
        const char* name;
        fs::path planted;            // the file or folder another user made
        bool folder;                 // planted as a folder rather than a file
        std::function<void()> open;  // what must refuse it
    };
    std::vector<Use> uses() {
        const std::string db = paths.database().string();
        return {
            {"the database", paths.database(), false, [this] { QuorvelDatabase::open(paths.database(), 1); }},
            {"its -wal", db + "-wal", false, [this] { QuorvelDatabase::open(paths.database(), 1); }},
            {"its -shm", db + "-shm", false, [this] { QuorvelDatabase::open(paths.database(), 1); }},
            {"its -journal", db + "-journal", false, [this] { QuorvelDatabase::open(paths.database(), 1); }},
            {"the run lock", paths.lock(), false, [this] { acquire(); }},
            {"the backup lock", paths.root / "backup.lock", false,
             [this] {
                 Backup::run(*QuorvelDatabase::inMemory(), paths, march7, 30, [] { return std::nullopt; });
             }},
            {"a day of the raw archive", paths.raw() / march7.string(), true,
             [this] {
                 RawArchive(paths.raw())
                     .store("answer", march7, Store::appStore, "fr", RawArchive::key({"x"}));
             }},
            {"a store of a day", paths.raw() / march7.string() / "ios", true,
             [this] {
                 RawArchive(paths.raw())
                     .store("answer", march7, Store::appStore, "fr", RawArchive::key({"x"}));
             }},
            {"an answer", paths.raw() / march7.string() / "ios" / "fr" / "0123456789abcdef.gz", false,
             [this] { RawArchive(paths.raw()).load(march7.string() + "/ios/fr/0123456789abcdef.gz"); }},
        };
    }
    // As a measuring run takes the lock.
    void acquire() const {
        RunLock lock(paths.lock());
        const RunLock::Acquisition acquisition = lock.acquire();
        if (acquisition.kind == RunLock::Acquisition::Kind::failed)
            throw RunLockError(acquisition.code);
    }
    // Makes the file or folder (with its missing parents), as another user would have left it.
    static void plant(const Use& use) {
        fs::create_directories(use.folder ? use.planted : use.planted.parent_path());
        if (!use.folder)
            std::ofstream(use.planted)
                << (use.planted.extension() == ".gz" ? RawArchive::gzip("theirs") : "theirs");
    }

    TempFolder home;
    const DataPaths paths =
        DataPaths::from({{"QUORVEL_DATA_DIR", (home.path() / "data").string()}}, AppIdentity::current());
};

TEST_F(DataFolderFilesTest, AFileOrFolderOfAnotherUserIsRefusedWithTheDataFolderError) {
    for (const Use& use : uses()) {
        fs::remove_all(paths.root);
        paths.ensureDirectories();
        plant(use);
        if (::chown(use.planted.c_str(), otherUser, otherUser) != 0)
            GTEST_SKIP() << "handing a file to another user needs root";
        try {
            use.open();
            ADD_FAILURE() << use.name << " of another user was used";
        } catch (const DataFolderError& error) {
            EXPECT_EQ(error.kind(), DataFolderError::Kind::otherOwner) << use.name;
            EXPECT_EQ(error.folder(), use.planted) << use.name;
        }
        if (!use.folder) {
            EXPECT_EQ(fs::file_size(use.planted),
                      use.planted.extension() == ".gz" ? RawArchive::gzip("theirs").size() : 6u)
                << use.name << " was changed";
        }
    }
}

// A link at any of the names would have the programs write into, or read, the file it points to.
TEST_F(DataFolderFilesTest, ALinkAtAnyNameIsNotFollowed) {
    const fs::path elsewhere = home.path() / "elsewhere";
    for (const Use& use : uses()) {
        fs::remove_all(paths.root);
        fs::remove_all(elsewhere);
        paths.ensureDirectories();
        plant(use);
        // The planted file or folder moves elsewhere and a link takes its place.
        fs::create_directories(elsewhere);
        const fs::path target = elsewhere / use.planted.filename();
        fs::rename(use.planted, target);
        fs::create_symlink(target, use.planted);
        const std::string before = use.folder ? "" : testfiles::text(target);
        try {
            use.open();
            ADD_FAILURE() << use.name << " was followed through a link";
        } catch (const FileError& error) {
            EXPECT_EQ(error.code(), ELOOP) << use.name;
        } catch (const RunLockError& error) {
            EXPECT_EQ(error.code(), ELOOP) << use.name;
        }
        if (use.folder)
            EXPECT_TRUE(fs::is_empty(target)) << "folders were made through " << use.name;
        else
            EXPECT_EQ(testfiles::text(target), before) << use.name << " was changed through its link";
    }
}

}  // namespace
}  // namespace quorvel
