/*
 * Exercises the daily copy of the database and the summary of what a data folder keeps, on real
 * files in temporary folders. The backup tests share a fixture that opens a database holding one
 * marker setting and fixes the day to 5 March 2024. After a run they look at the names left in the
 * backups folder, at the integrity of the copy and at the marker read back from it, which tells at
 * what moment or from which database the copy was taken. Failure tests place more old copies than
 * the limit beforehand, so pruning that ran before the failure would show as a lower count. The
 * keeping tests write plain files of known length, because they compare counts and byte totals.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Backups/Backup.h"
#include "QuorvelCore/Base/Files.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/DataKeeping.h"
#include "support/CapturedStream.h"
#include "support/ProcessSignal.h"
#include "support/TempFolder.h"
#include "support/TextCases.h"
#include "support/Values.h"

using namespace quorvel;
using quorvel::testvalues::day;

namespace {

namespace fs = std::filesystem;

// Replaces a file that exists, so it can also damage a real copy in place. The parent folder must
// be there already: ofstream creates a file but no directories. Binary mode keeps the length on
// disk equal to the length of the string, which the size tests rely on.
void writeFile(const fs::path& file, const std::string& contents) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << contents;
}

// Lists one level only and includes hidden names, so comparing the whole set with a single name
// also proves that no partial file or write-ahead log was left beside the copy. The iterator
// throws when the folder does not exist.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The text stored under a key in a database file, read on a connection of its own.
std::optional<std::string> settingIn(const fs::path& file, const std::string& key) {
    SQLiteConnection connection = SQLiteConnection::open(file, SQLiteConnection::Mode::readOnly);
    // A key without a row gives nullopt, which lets a test show that an uncommitted row stayed out
    // of the copy.
    return connection.scalar<std::string>("SELECT value FROM setting WHERE key = ?", key);
}

// Members are destroyed in reverse order, so the database handle is released before the temporary
// folder it lives in. The paths are built from `temp` and must therefore be declared after it.
class BackupRun : public ::testing::Test {
  protected:
    TempFolder temp;
    DataPaths paths{temp.path() / "data", temp.path() / "data" / "logs"};
    std::shared_ptr<QuorvelDatabase> db;
    // A fixed day makes the file names predictable: 31 days back is 2024-02-03, counting the leap
    // day.
    const Day today = day("2024-03-05");

    // Creates the data folder but not the backups folder, so the first run has to make that one
    // itself. The marker value "first" is what a copy holds unless a test changes the setting
    // before the run.
    void SetUp() override {
        fs::create_directories(paths.root);
        db = QuorvelDatabase::open(paths.database(), 15);
        SettingStore::setSetting(*db, "marker", "first");
    }

    fs::path copyOf(const Day& d) const { return paths.backups() / Backup::fileName(d); }
    fs::path partialOf(const Day& d) const { return paths.backups() / Backup::partialName(d); }

    // The default probe answers with an empty optional, meaning that the free space is unknown.
    // Ordinary tests thus do not depend on how full the disk of the machine is.
    void run(
        int64_t keep = 30, Backup::FreeSpace freeSpace = [] { return std::optional<int64_t>(); }) const {
        Backup::run(*db, paths, today, keep, freeSpace);
    }

    // Files with copy names for the days before `today`, oldest first; they are not databases.
    void placeOldCopies(int count) const {
        // Needed when the copies are placed before any run has made the folder.
        fs::create_directories(paths.backups());
        // With a count of 31 this writes the days from 3 February to 4 March 2024. The copy of
        // `today` is never among them, so the run still has to make it.
        for (int back = count; back >= 1; --back)
            writeFile(copyOf(today.adding(-back)), "old copy");
    }

    // Counts by name alone, so the unreadable old copies are included, while partial files and
    // other names are left out.
    int64_t copyCount() const {
        int64_t count = 0;
        for (const std::string& name : namesIn(paths.backups()))
            count += Backup::isCopyName(name) ? 1 : 0;
        return count;
    }
};

// Reading the new marker back shows that the copy is taken through SQLite and not from the main
// file alone, which would miss content still in the log.
TEST_F(BackupRun, FirstRunOnAnEmptyDataFolderLeavesExactlyTheDaysTestedCopy) {
    // Written after opening, so it is still in the write-ahead log when the copy is made.
    SettingStore::setSetting(*db, "marker", "in the log");

    run();

    EXPECT_EQ(namesIn(paths.backups()), std::set<std::string>{"quorvel-2024-03-05.sqlite"});
    // The second argument chooses the quick check; false asks for the full one.
    EXPECT_TRUE(Backup::isSound(copyOf(today), false));
    EXPECT_EQ(settingIn(copyOf(today), "marker"), "in the log");
}

// A day's copy that reads well ends the copying but not the run: pruning still happens, so a
// smaller limit or added files take effect on the same day.
TEST_F(BackupRun, SecondCallOnTheSameDayCopiesNothingAndStillPrunes) {
    run();
    struct stat before {};
    // The inode number identifies the file itself. A new copy renamed over the old one would have
    // another number, even with the same name and contents.
    ASSERT_EQ(::stat(copyOf(today).c_str(), &before), 0);
    // Changed after the first copy, so a second copy written into the same file would be noticed
    // too, by reading "second".
    SettingStore::setSetting(*db, "marker", "second");
    placeOldCopies(31);

    run(30);

    struct stat after {};
    ASSERT_EQ(::stat(copyOf(today).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(settingIn(copyOf(today), "marker"), "first");
    // The 31 old copies and the day's own make 32. With a limit of 30 the two oldest go, those 31
    // and 30 days back, and the one 29 days back becomes the oldest kept.
    EXPECT_EQ(copyCount(), 30);
    EXPECT_FALSE(fs::exists(copyOf(today.adding(-31))));
    EXPECT_FALSE(fs::exists(copyOf(today.adding(-30))));
    EXPECT_TRUE(fs::exists(copyOf(today.adding(-29))));
}

TEST_F(BackupRun, ADaysCopyThatFailsTheQuickCheckIsReplacedByAFreshTestedCopy) {
    // The contents come from a function because the truncated case needs a real copy, which it
    // makes only when its turn in the loop comes.
    struct Damage {
        std::string what;
        std::function<std::string()> contents;
    };
    const std::vector<Damage> damages = {
        {"not a database", [] { return std::string("this is not a database file"); }},
        {"truncated",
         [this] {
             // The head of a real copy: its header promises pages that are not there.
             run();
             std::ifstream in(copyOf(today), std::ios::binary);
             std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             // SQLite's header takes the first 100 bytes of a file, so 1500 bytes keep it whole
             // and the file still looks like a database at its start.
             return bytes.substr(0, 1500);
         }},
    };
    for (const Damage& damage : damages) {
        // In the first round no run has made the folder yet.
        fs::create_directories(paths.backups());
        const std::string contents = damage.contents();
        writeFile(copyOf(today), contents);
        // Guards the premise: if the quick check accepted the damage, the run would keep the file
        // and the expectations below would fail for a misleading reason.
        ASSERT_FALSE(Backup::isSound(copyOf(today), true)) << damage.what;

        // Capturing starts after the damage is in place, so the log holds the output of this one
        // run and not that of the run which produced the truncated bytes.
        CapturedStream log(STDERR_FILENO);
        run();
        const std::string logged = log.text();

        EXPECT_NE(logged.find("2024-03-05 backup: the day's copy didn't read; made again\n"),
                  std::string::npos)
            << damage.what << ": " << logged;
        EXPECT_TRUE(Backup::isSound(copyOf(today), false)) << damage.what;
        EXPECT_EQ(settingIn(copyOf(today), "marker"), "first") << damage.what;
        EXPECT_FALSE(fs::exists(partialOf(today))) << damage.what;
        // Lets the next round start without a copy for the day, so its own run makes one from the
        // database.
        fs::remove(copyOf(today));
    }
}

// The room is checked before anything is touched: a refused run leaves neither a copy nor a
// partial file, and it does not prune although there are 32 copies for a limit of 30.
TEST_F(BackupRun, TooLittleRoomThrowsBothNumbersBeforeWritingOrPruning) {
    placeOldCopies(32);
    // The room asked for is the database with its log plus a margin of 50,000,000 bytes. A
    // database of 100,000 bytes would need 50,100,000, and a probe answering 50,099,990 is
    // refused.
    const int64_t needed = Backup::size(paths.database()) + 50'000'000;
    // Without this, a size of 0 would let the test pass on the margin alone.
    ASSERT_GT(Backup::size(paths.database()), 0);

    std::optional<BackupError> error = testvalues::thrown<BackupError>(
        [&] { run(30, [&] { return std::optional<int64_t>(needed - 10); }); });

    ASSERT_TRUE(error);
    EXPECT_EQ(*error, BackupError::notEnoughRoom(needed, needed - 10));
    EXPECT_EQ(error->kind(), BackupError::Kind::notEnoughRoom);
    EXPECT_EQ(error->needed(), needed);
    EXPECT_EQ(error->available(), needed - 10);
    EXPECT_FALSE(fs::exists(copyOf(today)));
    EXPECT_FALSE(fs::exists(partialOf(today)));
    EXPECT_EQ(copyCount(), 32);
}

// The limit is inclusive: free space equal to the need is enough. An unknown figure does not stop
// the backup, whether the probe answers nothing or there is no probe.
TEST_F(BackupRun, ExactlyEnoughRoomOrAnUnknownFigureMakesTheCopy) {
    const int64_t needed = Backup::size(paths.database()) + 50'000'000;
    // The last entry is an empty std::function. Calling it would throw std::bad_function_call, so
    // the run has to test it first.
    const std::vector<Backup::FreeSpace> probes = {
        [=] { return std::optional<int64_t>(needed); },
        [] { return std::optional<int64_t>(); },
        Backup::FreeSpace(),
    };
    for (size_t index = 0; index < probes.size(); ++index) {
        Backup::run(*db, paths, today, 30, probes[index]);
        EXPECT_TRUE(Backup::isSound(copyOf(today), false)) << "probe " << index;
        // If the copy stayed, the next probe would meet a finished day and prove nothing about
        // making one.
        fs::remove(copyOf(today));
    }
}

// Sizes are cut down to whole millions of bytes, not rounded: 1,234,999,999 shows as 1234. Both
// figures can therefore read the same although the room is 10 bytes short. A figure below zero,
// here -5, shows as 0.
TEST(BackupErrorText, ShowsWholeMegabytesAndANegativeFigureAsZero) {
    textcases::expectBothLanguages({
        {"room", [] { return BackupError::notEnoughRoom(1'234'999'999, 1'234'999'989).errorDescription(); },
         "not enough room on the disk for a copy of the database (1234 MB needed, 1234 MB left)",
         "pas assez de place sur le disque pour une copie de la base de donn\u00e9es (1234 Mo "
         "n\u00e9cessaires, 1234 Mo libres)"},
        {"negative", [] { return BackupError::notEnoughRoom(50'999'999, -5).errorDescription(); },
         "not enough room on the disk for a copy of the database (50 MB needed, 0 MB left)",
         "pas assez de place sur le disque pour une copie de la base de donn\u00e9es (50 Mo "
         "n\u00e9cessaires, 0 Mo libres)"},
        {"unsound", [] { return BackupError::unsound().errorDescription(); },
         "the copy didn\u2019t pass SQLite\u2019s check",
         "la copie n'a pas pass\u00e9 la v\u00e9rification de SQLite"},
    });
    // Equality takes in the figures as well as the kind, and an error with two zero figures still
    // differs from one of another kind.
    EXPECT_NE(BackupError::notEnoughRoom(1, 2), BackupError::notEnoughRoom(1, 3));
    EXPECT_NE(BackupError::notEnoughRoom(0, 0), BackupError::unsound());
}

// Pruning picks its files by the exact copy name, so a name that merely begins like one survives
// even a limit of 0. A partial file from an earlier day is cleared away as well.
TEST_F(BackupRun, PruningKeepsTheNewestAndNeverTouchesOtherNames) {
    placeOldCopies(31);
    // The user's own files, two of them named like copies without being a day's copy.
    const std::vector<std::string> others = {
        "notes.txt",    "quorvel-2024-01-01.sqlite.bak",   "quorvel-2024-01-01.sqlite-wal",
        "other.sqlite", "quorvel-0-before-upgrade.sqlite", "quorvel-manual.sqlite"};
    for (const std::string& name : others)
        writeFile(paths.backups() / name, "keep me");
    writeFile(paths.backups() / Backup::partialName(day("2024-02-01")), "left by a stopped run");

    run(30);

    // From 31 old copies and the new one, the two oldest days are removed.
    EXPECT_EQ(copyCount(), 30);
    EXPECT_FALSE(fs::exists(copyOf(today.adding(-31))));
    EXPECT_FALSE(fs::exists(copyOf(today.adding(-30))));
    EXPECT_TRUE(fs::exists(copyOf(today)));
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(paths.backups() / name)) << name;
    EXPECT_FALSE(fs::exists(paths.backups() / Backup::partialName(day("2024-02-01"))));

    // With a limit of 0 even the copy of the current day goes, so the day's file has no special
    // protection.
    run(0);
    EXPECT_EQ(copyCount(), 0);
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(paths.backups() / name)) << name;
}

TEST_F(BackupRun, AFreshCopyThatFailsTheFullCheckIsNotKept) {
    // An index whose stored definition no longer matches its entries: VACUUM INTO copies the entries
    // as they are, the quick check does not look at them, and only the full check finds them wrong.
    {
        // A connection of its own, closed at the end of the block, so the changed schema is
        // committed before the checks below open the file.
        SQLiteConnection other = SQLiteConnection::open(paths.database(), SQLiteConnection::Mode::readWrite);
        // With writable_schema on, the UPDATE changes the text of the definition without
        // rebuilding the index. The entries still hold the values of column a, 1 and 3, while the
        // definition now promises those of b, 2 and 4.
        other.executeScript(
            "CREATE TABLE skewed (a, b); CREATE INDEX skewed_a ON skewed (a);"
            "INSERT INTO skewed VALUES (1, 2), (3, 4);"
            "PRAGMA writable_schema = ON;"
            "UPDATE sqlite_schema SET sql = 'CREATE INDEX skewed_a ON skewed (b)' WHERE name = 'skewed_a';"
            "PRAGMA writable_schema = OFF;");
    }
    // Both results are needed: the quick check passes and the full one fails, so a run that tested
    // its fresh copy with the quick check would keep it and this test would notice.
    ASSERT_TRUE(Backup::isSound(paths.database(), true));
    ASSERT_FALSE(Backup::isSound(paths.database(), false));
    // Two more than the limit, so pruning before the verdict on the new copy would give away old
    // copies with nothing gained.
    placeOldCopies(32);

    std::optional<BackupError> error = testvalues::thrown<BackupError>([&] { run(30); });

    ASSERT_TRUE(error);
    EXPECT_EQ(*error, BackupError::unsound());
    EXPECT_FALSE(fs::exists(copyOf(today)));
    EXPECT_FALSE(fs::exists(partialOf(today)));
    EXPECT_EQ(copyCount(), 32);
}

TEST_F(BackupRun, TheCopyTakesNoWriteLockAndWaitsForNoWriter) {
    // Another program in the middle of a write transaction.
    SQLiteConnection other = SQLiteConnection::open(paths.database(), SQLiteConnection::Mode::readWrite);
    // With no waiting time, a statement on this connection that met a lock would fail at once
    // instead of hiding the conflict behind a delay.
    other.setBusyTimeout(std::chrono::milliseconds(0));
    // BEGIN IMMEDIATE takes the write lock straight away, so a run that needed that lock would
    // have to wait or fail.
    other.executeScript("BEGIN IMMEDIATE; INSERT INTO setting (key, value) VALUES ('other', 'open')");

    run();

    EXPECT_TRUE(Backup::isSound(copyOf(today), false));
    // The copy shows the last committed state; the row of the open transaction is not in it.
    EXPECT_EQ(settingIn(copyOf(today), "other"), std::nullopt);
    // The other program can go on writing and commit, so the backup did not disturb its
    // transaction.
    other.executeScript("INSERT INTO setting (key, value) VALUES ('after', 'copy'); COMMIT");
    EXPECT_EQ(SettingStore::setting(*db, "after"), "copy");
}

// A timer launch and a manual one reaching the backup step together: each process its own
// connection, both starting at once on a database big enough for the copies to overlap.
TEST_F(BackupRun, TwoProcessesAtOnceLeaveOneSoundCopyAndNeitherFails) {
    {
        // The block closes this connection before the processes are started.
        SQLiteConnection filler = SQLiteConnection::open(paths.database(), SQLiteConnection::Mode::readWrite);
        // The recursive query counts from 1 to 12000 and stores 4000 random bytes for each number,
        // about 48 MB in total.
        filler.executeScript(
            "CREATE TABLE filler (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < 12000) INSERT INTO filler SELECT randomblob(4000) FROM n");
    }
    // Each process hands back its result as an exit code, 0 for success and 1 for any exception,
    // because an exception cannot cross into the parent process.
    const std::vector<int> codes = quorvel::testing::exitCodesTogether(2, [&](int) {
        try {
            // A SQLite connection must not be carried across a fork, so the fixture's `db` is not
            // used here.
            const auto own = QuorvelDatabase::open(paths.database(), 15);
            Backup::run(*own, paths, today, 30, [] { return std::optional<int64_t>(); });
            return 0;
        } catch (...) {
            return 1;
        }
    });
    for (const int code : codes)
        EXPECT_EQ(code, 0) << "a backup step failed, which would raise an alert";
    // One name in the folder also means that neither process left its partial file behind.
    EXPECT_EQ(namesIn(paths.backups()), std::set<std::string>{"quorvel-2024-03-05.sqlite"});
    EXPECT_TRUE(Backup::isSound(copyOf(today), false));
    EXPECT_EQ(settingIn(copyOf(today), "marker"), "first");
}

// A private in-memory database is visible to its own connection only, so opening a second one to
// copy from would find an empty database. The marker differs from the fixture's "first", which
// would reveal a copy of the wrong database.
TEST_F(BackupRun, APrivateInMemoryDatabaseIsCopiedThroughItsOneConnection) {
    const auto memory = QuorvelDatabase::inMemory();
    SettingStore::setSetting(*memory, "marker", "in memory");

    Backup::run(*memory, paths, today, 30, {});

    EXPECT_TRUE(Backup::isSound(copyOf(today), false));
    EXPECT_EQ(settingIn(copyOf(today), "marker"), "in memory");
}

TEST_F(BackupRun, FailsWhenTheBackupsFolderCannotBeMade) {
    // A plain file at that path keeps the directory from being created; the error must reach the
    // caller.
    writeFile(paths.backups(), "a file where the folder should be");
    EXPECT_THROW(run(), FileError);
}

// A file that is missing or is not a database counts as unsound in both modes, without an
// exception.
TEST(BackupFiles, SoundnessAndSize) {
    TempFolder temp;
    const fs::path good = temp.path() / "good.sqlite";
    {
        SQLiteConnection c = SQLiteConnection::open(good, SQLiteConnection::Mode::readWrite);
        c.executeScript("CREATE TABLE t (x); INSERT INTO t VALUES (1)");
    }
    // Longer than a database header, so it is refused for its content and not for being short.
    writeFile(temp.path() / "junk.sqlite", std::string(5000, 'x'));
    for (bool quick : {true, false}) {
        EXPECT_TRUE(Backup::isSound(good, quick));
        EXPECT_FALSE(Backup::isSound(temp.path() / "junk.sqlite", quick));
        EXPECT_FALSE(Backup::isSound(temp.path() / "missing.sqlite", quick));
    }
    // A check that opened the path in a creating mode would leave an empty database behind.
    EXPECT_FALSE(fs::exists(temp.path() / "missing.sqlite"));

    writeFile(temp.path() / "a.sqlite", std::string(1000, 'a'));
    EXPECT_EQ(Backup::size(temp.path() / "a.sqlite"), 1000);
    writeFile(temp.path() / "a.sqlite-wal", std::string(234, 'w'));
    // The write-ahead log counts towards the size: 1000 + 234 = 1234. A missing file counts as 0.
    EXPECT_EQ(Backup::size(temp.path() / "a.sqlite"), 1234);
    EXPECT_EQ(Backup::size(temp.path() / "none.sqlite"), 0);
}

// Reading the day out of a name is the strict reverse of building it: the middle part must be a
// day and nothing may follow the ending. The partial name starts with a dot and ends differently,
// so it cannot pass for a finished copy.
TEST(BackupFiles, NamesOfACopyAndItsPartialFile) {
    EXPECT_EQ(Backup::fileName(day("2024-03-05")), "quorvel-2024-03-05.sqlite");
    EXPECT_EQ(Backup::partialName(day("2024-03-05")), ".quorvel-2024-03-05.sqlite.partial");
    EXPECT_EQ(Backup::dayOfCopy("quorvel-2024-03-05.sqlite"), day("2024-03-05"));
    EXPECT_EQ(Backup::dayOfCopy("quorvel-x.sqlite"), std::nullopt);
    EXPECT_EQ(Backup::dayOfCopy("quorvel-2024-03-05.sqlite.bak"), std::nullopt);
}

// --- Data keeping ---------------------------------------------------------------------------------

class Keeping : public ::testing::Test {
  protected:
    TempFolder temp;
    DataPaths paths{temp.path() / "data", temp.path() / "data" / "logs"};
};

// Neither the backups folder nor the archive exists here, and reading must treat both as empty
// instead of failing.
TEST_F(Keeping, AnEmptyDataFolderKeepsNothing) {
    fs::create_directories(paths.root);
    EXPECT_EQ(DataKeeping::read(paths), DataKeeping{});
}

// A log beside a copy adds to the bytes but not to the number of copies: 100 + 200 + 30 = 330
// bytes in 2 copies. The partial file and the notes, 12,000 bytes together, are left out.
TEST_F(Keeping, CountsCopiesWithTheirLogsAndTheArchiveDays) {
    fs::create_directories(paths.backups());
    writeFile(paths.backups() / "quorvel-2024-03-04.sqlite", std::string(100, 'a'));
    writeFile(paths.backups() / "quorvel-2024-03-05.sqlite", std::string(200, 'b'));
    writeFile(paths.backups() / "quorvel-2024-03-05.sqlite-wal", std::string(30, 'w'));
    writeFile(paths.backups() / Backup::partialName(day("2024-03-06")), std::string(5000, 'p'));
    writeFile(paths.backups() / "notes.txt", std::string(7000, 'n'));
    // An archive day is a folder named after the day, with its files three levels further down, so
    // the bytes have to be gathered recursively: 2 files of 40 make 80.
    for (const char* d : {"2024-03-01", "2024-03-03"}) {
        fs::create_directories(paths.raw() / d / "ios" / "us");
        writeFile(paths.raw() / d / "ios" / "us" / "0123456789abcdef.gz", std::string(40, 'r'));
    }

    const DataKeeping keeping = DataKeeping::read(paths);

    EXPECT_EQ(keeping, (DataKeeping{.lastBackup = day("2024-03-05"),
                                    .backups = 2,
                                    .backupBytes = 330,
                                    .archiveDays = 2,
                                    .oldestArchiveDay = day("2024-03-01"),
                                    .archiveBytes = 80}));
}

// The three other names end in .sqlite too, yet add neither to the count nor to the bytes; 10 and
// not 31 shows that.
TEST_F(Keeping, OnlyTheDaysCopiesCountAndGiveTheLastBackup) {
    fs::create_directories(paths.backups());
    writeFile(paths.backups() / "quorvel-2024-03-05.sqlite", std::string(10, 'a'));
    writeFile(paths.backups() / "quorvel-x.sqlite", std::string(5, 'b'));
    writeFile(paths.backups() / "quorvel-manual.sqlite", std::string(7, 'c'));
    writeFile(paths.backups() / "quorvel-0-before-upgrade.sqlite", std::string(9, 'd'));

    const DataKeeping keeping = DataKeeping::read(paths);

    EXPECT_EQ(keeping.lastBackup, day("2024-03-05"));
    EXPECT_EQ(keeping.backups, 1);
    EXPECT_EQ(keeping.backupBytes, 10);
}

// Bytes are cut to whole millions, so 1,500,000 reads 1 MB and 999,999 reads 0 MB. The cases also
// cover the singular and plural forms and the separators for thousands, a comma in English and a
// narrow no-break space in French.
TEST(KeepingText, BothPartsInBothLanguages) {
    const DataKeeping none{};
    const DataKeeping one{.lastBackup = day("2024-03-05"),
                          .backups = 1,
                          .backupBytes = 1'500'000,
                          .archiveDays = 1,
                          .oldestArchiveDay = day("2024-03-05"),
                          .archiveBytes = 999'999};
    const DataKeeping many{.lastBackup = day("2024-03-05"),
                           .backups = 30,
                           .backupBytes = 1'234'567'890'123,
                           .archiveDays = 7,
                           .oldestArchiveDay = day("2024-02-28"),
                           .archiveBytes = 2'000'000};
    // Counts and sizes without dates read as "none yet", so three copies with no last day are not
    // announced, nor are 5,000,000 archive bytes with no day.
    const DataKeeping undated{.backups = 3, .backupBytes = 10, .archiveDays = 0, .archiveBytes = 5'000'000};
    textcases::expectBothLanguages({
        {"none", [&] { return none.text(); }, "Backups: none yet \u00b7 Raw answers: none yet",
         "Sauvegardes : aucune pour l'instant \u00b7 R\u00e9ponses brutes : aucune pour l'instant"},
        {"one", [&] { return one.text(); },
         "Backups: last on 5 March, 1 kept (1 MB) \u00b7 Raw answers: 1 day, 0 MB",
         "Sauvegardes : la derni\u00e8re le 5 mars, 1 gard\u00e9e (1 Mo) \u00b7 R\u00e9ponses brutes : 1 "
         "jour, 0 Mo"},
        {"many", [&] { return many.text(); },
         "Backups: last on 5 March, 30 kept (1,234,567 MB) \u00b7 Raw answers: 7 days, 2 MB",
         "Sauvegardes : la derni\u00e8re le 5 mars, 30 gard\u00e9es (1\u202f234\u202f567 Mo) \u00b7 "
         "R\u00e9ponses brutes : 7 jours, 2 Mo"},
        {"undated", [&] { return undated.text(); }, "Backups: none yet \u00b7 Raw answers: none yet",
         "Sauvegardes : aucune pour l'instant \u00b7 R\u00e9ponses brutes : aucune pour l'instant"},
    });
}

}  // namespace
