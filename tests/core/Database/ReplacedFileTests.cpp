// Another file renamed over the database while it is open (a copy made with SQLite's backup, one
// final changed): what is read and written afterwards is that file's, and nothing written is lost.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/DataVersion.h"
#include "QuorvelCore/Database/NoteStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "support/FileText.h"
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

}  // namespace
