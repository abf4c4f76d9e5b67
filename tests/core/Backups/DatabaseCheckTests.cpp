// The agent's checks before it writes into the database: an empty file is damaged, and a file
// damaged mid-way fails the day's quick check, both naming the newest backup.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QuorvelCore/Backups/Backup.h"
#include "QuorvelCore/Backups/DatabaseCheck.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Strings/Errors.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/Eventually.h"
#include "support/FileText.h"
#include "support/TempFolder.h"
#include "support/Values.h"

using namespace quorvel;
using quorvel::testvalues::day;

namespace {

namespace fs = std::filesystem;

// Gives each test an empty set of data folders and no database. A test puts the file there in the
// state it needs: absent, empty, sound or overwritten in the middle.
class DatabaseCheckTest : public ::testing::Test {
  protected:
    TempFolder temp;
    DataPaths paths{temp.path() / "data", temp.path() / "data" / "logs"};
    const Day today = day("2024-03-05");

    // Makes the backups folder as well, which the tests write into without running a backup first.
    void SetUp() override { paths.ensureDirectories(); }

    // The error the call throws; nothing when it throws none.
    static std::optional<DamagedDatabaseError> damageOf(const std::function<void()>& call) {
        // Only the damage error is turned into a value. Another exception passes through, so a
        // lock or file problem is not mistaken for a healthy database.
        try {
            call();
        } catch (const DamagedDatabaseError& error) {
            return error;
        }
        return std::nullopt;
    }
};

// The newest backup is chosen by the day in a proper copy name. Sorting the names alone would put
// "quorvel-notaday.sqlite" last, and the partial file carries a later day, 5 March, yet neither
// may be named.
TEST_F(DatabaseCheckTest, AZeroLengthDatabaseIsDamagedAndNamesTheNewestBackup) {
    testfiles::write(paths.database(), "");
    testfiles::write(paths.backups() / "quorvel-2024-03-03.sqlite", "older");
    testfiles::write(paths.backups() / "quorvel-2024-03-04.sqlite", "newest");
    testfiles::write(paths.backups() / "quorvel-notaday.sqlite", "not a copy");
    testfiles::write(paths.backups() / ".quorvel-2024-03-05.sqlite.partial", "unfinished");

    const std::optional<DamagedDatabaseError> damage =
        damageOf([&] { DatabaseCheck::refuseEmptyFile(paths); });
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->database(), paths.database());
    EXPECT_EQ(damage->newestBackup(), paths.backups() / "quorvel-2024-03-04.sqlite");
    // The language is fixed for the call, so the expected sentence does not depend on the settings
    // of the machine.
    Strings::scoped.withValue(UILanguage::en, [&] {
        EXPECT_EQ(Strings::Errors::plain(*damage),
                  "the database is damaged; the newest backup is " +
                      (paths.backups() / "quorvel-2024-03-04.sqlite").string());
    });
    // Left as it was, for the user to restore.
    EXPECT_EQ(fs::file_size(paths.database()), 0u);

    // Removes the folder itself and not just its files, so the search for a backup must also cope
    // with a missing folder.
    fs::remove_all(paths.backups());
    const std::optional<DamagedDatabaseError> bare = damageOf([&] { DatabaseCheck::refuseEmptyFile(paths); });
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->newestBackup(), std::nullopt);
    Strings::scoped.withValue(UILanguage::en, [&] {
        EXPECT_EQ(Strings::Errors::plain(*bare), "the database is damaged and there is no backup of it");
    });
}

TEST_F(DatabaseCheckTest, AMissingOrNonEmptyFileIsNoConcernOfTheEmptyFileCheck) {
    // A missing file is the normal first start: the check passes and does not create the file.
    EXPECT_FALSE(damageOf([&] { DatabaseCheck::refuseEmptyFile(paths); }));
    EXPECT_FALSE(fs::exists(paths.database()));
    // The returned handle is dropped at once, so this merely leaves a proper database file on
    // disk.
    QuorvelDatabase::open(paths.database(), 5);
    EXPECT_FALSE(damageOf([&] { DatabaseCheck::refuseEmptyFile(paths); }));
    // An empty main file whose content still lies in the write-ahead log is left to SQLite.
    fs::remove(paths.database());
    testfiles::write(paths.database(), "");
    testfiles::write(paths.database().string() + "-wal", std::string(100, 'w'));
    EXPECT_FALSE(damageOf([&] { DatabaseCheck::refuseEmptyFile(paths); }));
}

// Whether /proc/locks shows someone waiting for an flock on the file.
bool someoneWaitsFor(const fs::path& file) {
    // A lock file that does not exist yet counts as nobody waiting, which lets the caller ask
    // again until it appears.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return false;
    // In /proc/locks the inode follows the device numbers and a colon and ends with a space.
    // Keeping both marks stops inode 12 from matching 112 or 123.
    const std::string inode = ":" + std::to_string(status.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        // The arrow marks a blocked request. The line of the lock's holder has none, so the test's
        // own lock does not count as a waiter.
        if (line.find("-> FLOCK") != std::string::npos && line.find(inode) != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(DatabaseCheckTest, ADatabaseAnotherProgramIsStillCreatingIsWaitedForNotDamaged) {
    // The other program is between SQLite's creation of the empty file and its first write.
    std::optional<FileLock> creating = FileLock::exclusive(DatabaseCheck::creationLock(paths));
    // The lock is already held here, so the empty file is never visible without it.
    testfiles::write(paths.database(), "");

    // The async policy forces a thread of its own. A deferred call would not start before `get()`,
    // and nobody would ever be seen waiting.
    std::future<std::shared_ptr<QuorvelDatabase>> opened =
        std::async(std::launch::async, [&] { return DatabaseCheck::open(paths, 5); });
    // Waits until the opener is blocked on the lock. An opener that has already finished also ends
    // the wait, so a wrong early result shows up in `get()` without using up the time limit.
    ASSERT_TRUE(quorvel::testing::eventually(
        [&] {
            return opened.wait_for(std::chrono::seconds(0)) == std::future_status::ready ||
                   someoneWaitsFor(DatabaseCheck::creationLock(paths));
        },
        10));
    SettingStore::setSetting(*QuorvelDatabase::open(paths.database(), 5), "marker", "made by the creator");
    // Released only after the database has content. Letting go earlier would show the opener an
    // empty file that nobody is creating, which counts as damaged.
    creating.reset();

    // Rethrows whatever the opener threw, so a damage error would fail the test here.
    const std::shared_ptr<QuorvelDatabase> db = opened.get();
    EXPECT_EQ(SettingStore::setting(*db, "marker"), "made by the creator");
}

TEST_F(DatabaseCheckTest, OpeningsRacingOnAFreshFolderAllFindTheNewDatabase) {
    // The race is a matter of timing, so it is tried 20 times with 4 openers, each round in a
    // folder where no database exists yet.
    for (int round = 0; round < 20; ++round) {
        const DataPaths fresh{temp.path() / std::to_string(round),
                              temp.path() / std::to_string(round) / "logs"};
        fresh.ensureDirectories();
        std::promise<void> go;
        // A shared future can be copied into each thread, and one `set_value` then releases them
        // together, which makes overlapping openings likelier.
        std::shared_future<void> start = go.get_future().share();
        std::vector<std::future<std::optional<DamagedDatabaseError>>> openers;
        for (int opener = 0; opener < 4; ++opener) {
            openers.push_back(std::async(std::launch::async, [&fresh, start] {
                start.wait();
                return damageOf([&] { DatabaseCheck::open(fresh, 5); });
            }));
        }
        go.set_value();
        // The message reads `damage` only when the expectation fails, that is, when there is an
        // error to read.
        for (auto& opener : openers) {
            const std::optional<DamagedDatabaseError> damage = opener.get();
            EXPECT_FALSE(damage) << "round " << round << ": " << damage->what();
        }
    }
}

// With nobody creating the file, emptiness is final and the opening refuses it without writing to
// it. Once the file is gone, the same call makes a new database.
TEST_F(DatabaseCheckTest, AFileThatStaysEmptyIsStillDamagedThroughTheOpening) {
    testfiles::write(paths.database(), "");
    EXPECT_TRUE(damageOf([&] { DatabaseCheck::open(paths, 5); }));
    EXPECT_EQ(fs::file_size(paths.database()), 0u);
    fs::remove(paths.database());
    EXPECT_EQ(SettingStore::setting(*DatabaseCheck::open(paths, 5), "marker"), std::nullopt);
    EXPECT_GT(fs::file_size(paths.database()), 0u);
}

// The day of the last successful check is kept in the database itself, as text, and moves on with
// the next day's check.
TEST_F(DatabaseCheckTest, ASoundDatabaseIsCheckedOnceADay) {
    const auto db = QuorvelDatabase::open(paths.database(), 5);
    DatabaseCheck::beforeFirstWrite(*db, paths, today);
    EXPECT_EQ(SettingStore::setting(*db, DatabaseCheck::checkedDayKey), "2024-03-05");
    DatabaseCheck::beforeFirstWrite(*db, paths, today.adding(1));
    EXPECT_EQ(SettingStore::setting(*db, DatabaseCheck::checkedDayKey), "2024-03-06");
}

TEST_F(DatabaseCheckTest, ADatabaseDamagedMidwayFailsTheDaysCheck) {
    {
        const auto db = QuorvelDatabase::open(paths.database(), 5);
        SettingStore::setSetting(*db, "marker", "kept");
        db->writer().withWriter([](SQLiteConnection& connection) {
            // 400 rows of 3000 bytes give about 1.2 MB. The TRUNCATE checkpoint moves the pages
            // into the main file and empties the log, so the damage done below is not hidden by
            // newer pages in the log.
            connection.executeScript(
                "CREATE TABLE filler (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < 400) INSERT INTO filler SELECT randomblob(3000) FROM n; PRAGMA "
                "wal_checkpoint(TRUNCATE)");
        });
    }
    testfiles::write(paths.backups() / "quorvel-2024-03-04.sqlite", "newest");
    // Ensures that the offset used below is positive and lies well past the schema at the start of
    // the file.
    ASSERT_GT(fs::file_size(paths.database()), 40u * 4096);
    // Garbage over pages of the filler table, as a failing disk leaves them; the schema still reads.
    {
        const auto size = static_cast<std::streamoff>(fs::file_size(paths.database()));
        // Opened for reading and writing together, because writing alone would truncate the file.
        std::fstream file(paths.database(), std::ios::in | std::ios::out | std::ios::binary);
        // Starts 30 pages of 4096 bytes before the end and overwrites 8 of them, so the file keeps
        // its length and its last 22 pages.
        file.seekp(size - 30 * 4096);
        const std::string junk(8 * 4096, '\x5a');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    // Opening succeeds, since it does not read the overwritten pages; finding them is the work of
    // the check.
    const auto db = QuorvelDatabase::open(paths.database(), 5);
    const std::optional<DamagedDatabaseError> damage =
        damageOf([&] { DatabaseCheck::beforeFirstWrite(*db, paths, today); });
    ASSERT_TRUE(damage);
    EXPECT_EQ(damage->newestBackup(), paths.backups() / "quorvel-2024-03-04.sqlite");
    // A failed check must not record the day, or the damage would pass as already checked.
    EXPECT_EQ(SettingStore::setting(*db, DatabaseCheck::checkedDayKey), std::nullopt);
}

}  // namespace
