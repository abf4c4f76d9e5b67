#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "QuorvelCore/Database/DataVersion.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "support/HeldRead.h"
#include "support/TempFolder.h"

using namespace quorvel;

namespace dataversiontests {

TEST(DataVersion, MovesWithEveryCommitOfTheProcessOrAnotherAndNotWithReads) {
    TempFolder folder{"keldra-dataversion"};
    const auto file = folder.path() / "quorvel.sqlite";
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(file, 5000);
    const std::shared_ptr<QuorvelDatabase> other = QuorvelDatabase::open(file, 5000);
    DataVersion version(db);
    EXPECT_TRUE(version.moved());  // the first ask
    EXPECT_FALSE(version.moved());
    (void)db->apps();
    (void)SettingStore::setting(*db, "a");
    EXPECT_FALSE(version.moved());  // reads commit nothing
    SettingStore::setSetting(*db, "a", "1");
    EXPECT_TRUE(version.moved());  // the process's own writer
    EXPECT_FALSE(version.moved());
    SettingStore::setSetting(*other, "a", "2");
    EXPECT_TRUE(version.moved());  // another connection to the file
    EXPECT_FALSE(version.moved());
}

TEST(DataVersion, AMarkTakesTheVersionAsItStands) {
    TempFolder folder{"keldra-dataversion"};
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 5000);
    DataVersion version(db);
    version.mark();
    EXPECT_FALSE(version.moved());  // a first ask after a mark
    SettingStore::setSetting(*db, "a", "1");
    version.mark();
    EXPECT_FALSE(version.moved());
    SettingStore::setSetting(*db, "a", "2");
    EXPECT_TRUE(version.moved());
}

// A reader on a snapshot from before a write keeps the write's part of the log out of the file; what
// it kept goes in as it comes back, which is no commit: nobody is shown a change.
TEST(DataVersion, AReaderThatKeptAWriteOutOfTheFileComingBackMovesNothing) {
    TempFolder folder{"keldra-dataversion"};
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(folder.path() / "quorvel.sqlite", 5000);
    DataVersion version(db);
    version.mark();
    quorvel::testing::HeldRead reader(*db, "SELECT count(*) FROM app");
    SettingStore::setSetting(*db, "a", "1");
    EXPECT_TRUE(version.moved());
    reader.release();
    EXPECT_FALSE(version.moved());
    EXPECT_EQ(SettingStore::setting(*db, "a"), "1");
    SettingStore::setSetting(*db, "a", "2");
    EXPECT_TRUE(version.moved());
}

TEST(DataVersion, InMemoryEveryAskCountsAsMoved) {
    DataVersion version(QuorvelDatabase::inMemory());
    EXPECT_TRUE(version.moved());
    version.mark();
    EXPECT_TRUE(version.moved());
}

}  // namespace dataversiontests
