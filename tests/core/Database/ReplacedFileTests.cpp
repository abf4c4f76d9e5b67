// Another file renamed over the database while it is open (a copy made with SQLite's backup, one
// final changed): what is read and written afterwards is that file's, and nothing written is lost.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/DataVersion.h"
#include "QuorvelCore/Database/ForeignDatabaseError.h"
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "support/FileText.h"
#include "support/HeldRead.h"
#include "support/RecordBuilders.h"
#include "support/ReplacedDatabase.h"
#include "support/TempFolder.h"
#include "support/Values.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

struct ReplacedFile : ::testing::Test {
    TempFolder folder{"keldra-replaced-file"};
    std::filesystem::path file = folder.path() / "quorvel.sqlite";
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(file, 5000);
    const Day day{2026, 12, 18};
    PandaTracking panda = trackPanda(*db, day);
    int64_t conceptID = 0;

    void SetUp() override {
        conceptID = db->read([&](SQLiteConnection& connection) {
            return *connection.scalar<int64_t>("SELECT concept_id FROM phrase WHERE id = ?", panda.panda);
        });
        ObservationStore::record(
            *db, {observationOf(day, panda.app, panda.panda, RankObservation::final,
                                ObservationStatus::measured(12), testvalues::at("2026-12-18 06:00:00.000"))});
        ASSERT_EQ(NoteStore::addTag(*db, "before", conceptID), "before");
    }

    // The copy another program renames over the file: the final of "panda" at 5.
    void replace() {
        replaceWithChangedCopy(file, "UPDATE observation SET rank = 5 WHERE phrase_id = " +
                                         std::to_string(panda.panda) + " AND sample = -1");
    }

    static std::optional<int64_t> finalRank(const QuorvelDatabase& on, int64_t phrase) {
        return on.read([&](SQLiteConnection& connection) {
            return connection.scalar<int64_t>(
                "SELECT rank FROM observation WHERE phrase_id = ? AND sample = -1", phrase);
        });
    }
    static std::vector<std::string> tags(const QuorvelDatabase& on) {
        return on.read([](SQLiteConnection& connection) {
            std::vector<std::string> found;
            connection.query("SELECT tag FROM concept_tag ORDER BY tag").forEach([&](const SQLiteRow& row) {
                found.push_back(row.get<std::string>(0));
            });
            return found;
        });
    }
};

// The ask for a commit (the change watch's) finds the new file, and the reads from then on are its,
// the data mark's (kept with its own reader's version) among them.
TEST_F(ReplacedFile, TheNextAskForAChangeCountsAsMovedAndReadsTheNewFile) {
    DataVersion version(db);
    version.mark();
    ASSERT_FALSE(version.moved());
    const std::string mark = db->dataMark();
    replace();
    EXPECT_TRUE(version.moved());
    EXPECT_EQ(finalRank(*db, panda.panda), 5);
    EXPECT_NE(db->dataMark(), mark);
    EXPECT_FALSE(version.moved());
}

// A reader kept a write's part of the log out of the file; as it came back that part went in, and
// the log still holds it, the old file's, when a copy of the same size without that write is
// renamed in: none of it is taken for the new file's.
TEST_F(ReplacedFile, WhatTheLogStillHoldsOfTheOldFileIsNotTakenForTheNewOnes) {
    quorvel::testing::HeldRead reader(*db, "SELECT count(*) FROM concept_tag");
    ASSERT_EQ(NoteStore::addTag(*db, "kept", conceptID), "kept");
    reader.release();
    replaceWithChangedCopy(file, "DELETE FROM concept_tag WHERE tag = 'kept'");
    EXPECT_EQ(tags(*db), std::vector<std::string>{"before"});
    EXPECT_EQ(db->read([](SQLiteConnection& connection) {
        return connection.scalar<std::string>("PRAGMA integrity_check");
    }),
              "ok");
}

// A write before any ask goes into the file at the path, whole: another program opening it then
// finds the copy's final and both tags, and so does one opening it after this process closed.
TEST_F(ReplacedFile, AWriteAfterTheRenameGoesIntoTheNewFileAndStaysThere) {
    replace();
    ASSERT_EQ(NoteStore::addTag(*db, "after", conceptID), "after");
    EXPECT_EQ(tags(*db), (std::vector<std::string>{"after", "before"}));
    EXPECT_EQ(finalRank(*db, panda.panda), 5);
    {
        const std::shared_ptr<QuorvelDatabase> other = QuorvelDatabase::open(file, 5000);
        EXPECT_EQ(tags(*other), (std::vector<std::string>{"after", "before"}));
        EXPECT_EQ(finalRank(*other, panda.panda), 5);
    }
    db.reset();
    const std::shared_ptr<QuorvelDatabase> later = QuorvelDatabase::open(file, 5000);
    EXPECT_EQ(tags(*later), (std::vector<std::string>{"after", "before"}));
    EXPECT_EQ(finalRank(*later, panda.panda), 5);
    EXPECT_EQ(later->apps().size(), 1u);
}

// What is put at the path and does not open as a database fails the next write with SQLite's own
// error, and the same write goes through once the database is back there; a file removed, not
// replaced, keeps what is open.
TEST_F(ReplacedFile, AFileThatIsNoDatabaseFailsTheWriteUntilTheDatabaseIsBack) {
    const std::filesystem::path aside = folder.path() / "aside.sqlite";
    std::filesystem::rename(file, aside);
    testfiles::write(folder.path() / "junk", std::string(8192, 'x'));
    std::filesystem::rename(folder.path() / "junk", file);
    EXPECT_THROW(NoteStore::addTag(*db, "lost", conceptID), SQLiteError);
    std::filesystem::rename(aside, file);
    ASSERT_EQ(NoteStore::addTag(*db, "after", conceptID), "after");
    EXPECT_EQ(tags(*db), (std::vector<std::string>{"after", "before"}));
    EXPECT_EQ(finalRank(*db, panda.panda), 12);

    std::filesystem::remove(file);
    EXPECT_EQ(NoteStore::addTag(*db, "removed", conceptID), "removed");
    EXPECT_EQ(finalRank(*db, panda.panda), 12);
}

// Reads as well as writes look at the path first: a process that only reads (an assistant's tool
// server) is given the new file's figures, not the old one's.
TEST_F(ReplacedFile, AReadAfterTheRenameReadsTheNewFile) {
    replace();
    EXPECT_EQ(finalRank(*db, panda.panda), 5);
    EXPECT_EQ(tags(*db), std::vector<std::string>{"before"});
}

// The rename lands while a write is under way: the write is rolled back and answered busy (not
// saved), nothing of it is in either file, and the same write made again goes into the file at the
// path.
TEST_F(ReplacedFile, AWriteUnderWayAtTheRenameIsNotSavedAndTheSameWriteGoesIntoTheNewFile) {
    const std::filesystem::path old = folder.path() / "old.sqlite";
    std::filesystem::create_hard_link(file, old);
    try {
        db->write([&](SQLiteConnection& connection) {
            NoteStore::addTag(connection, "during", conceptID);
            replace();
        });
        ADD_FAILURE() << "the write was answered as saved";
    } catch (const SQLiteError& error) {
        EXPECT_TRUE(error.isBusy()) << error.what();
    }
    ASSERT_EQ(NoteStore::addTag(*db, "again", conceptID), "again");
    EXPECT_EQ(tags(*db), (std::vector<std::string>{"again", "before"}));
    EXPECT_EQ(finalRank(*db, panda.panda), 5);
    db.reset();
    const std::shared_ptr<QuorvelDatabase> there = QuorvelDatabase::open(file, 5000);
    EXPECT_EQ(tags(*there), (std::vector<std::string>{"again", "before"}));
    const std::shared_ptr<QuorvelDatabase> renamedAway = QuorvelDatabase::open(old, 5000);
    EXPECT_EQ(tags(*renamedAway), std::vector<std::string>{"before"});
}

// Another program's SQLite file (a table of its own, no record of migrations) is refused with its
// own error and left byte for byte as it was, at a start as when it is renamed over the database
// in use; a Keldra file put back at the path is written again.
TEST_F(ReplacedFile, AnotherProgramsDatabaseIsRefusedUnchangedAtAStartAndAtAReopen) {
    const std::filesystem::path foreign = folder.path() / "theirs.sqlite";
    {
        SQLiteConnection theirs = SQLiteConnection::open(foreign, SQLiteConnection::Mode::readWrite);
        theirs.executeScript("CREATE TABLE mine (x TEXT); INSERT INTO mine VALUES ('kept')");
    }
    const std::string bytes = testfiles::text(foreign);
    const auto expectRefused = [&](const std::function<void()>& access) {
        try {
            access();
            ADD_FAILURE() << "another program's file was opened";
        } catch (const ForeignDatabaseError& error) {
            EXPECT_EQ(error.file(), file);
        }
        EXPECT_EQ(testfiles::text(file), bytes);
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal") &&
                     std::filesystem::file_size(file.string() + "-wal") > 0);
    };

    const std::filesystem::path aside = folder.path() / "aside.sqlite";
    std::filesystem::create_hard_link(file, aside);
    std::filesystem::copy_file(foreign, folder.path() / "theirs-copy.sqlite");
    std::filesystem::rename(folder.path() / "theirs-copy.sqlite", file);
    expectRefused([&] { NoteStore::addTag(*db, "lost", conceptID); });
    expectRefused([&] { (void)finalRank(*db, panda.panda); });

    std::filesystem::rename(aside, file);
    ASSERT_EQ(NoteStore::addTag(*db, "after", conceptID), "after");
    EXPECT_EQ(tags(*db), (std::vector<std::string>{"after", "before"}));

    db.reset();
    std::filesystem::copy_file(foreign, folder.path() / "theirs-copy.sqlite");
    std::filesystem::rename(folder.path() / "theirs-copy.sqlite", file);
    expectRefused([&] { QuorvelDatabase::open(file, 5000); });
}

}  // namespace
