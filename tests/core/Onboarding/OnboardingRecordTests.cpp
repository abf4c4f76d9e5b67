// The first-run flow's progress through the setting "onboarding" of a real database.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Onboarding/OnboardingRecord.h"

namespace quorvel {
namespace OnboardingRecordTests {

using Step = OnboardingStep;

class OnboardingRecordTest : public ::testing::Test {
  protected:
    // Declared before the record, because members are initialised in this order and the record is
    // built from the database.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    OnboardingRecord record{db};
};

TEST_F(OnboardingRecordTest, NewDatabaseHasNotStarted) {
    EXPECT_EQ(OnboardingRecord::key, "onboarding");
    EXPECT_EQ(record.load(), OnboardingProgress::notStarted());
}

TEST_F(OnboardingRecordTest, EveryProgressRoundTripsThroughTheSetting) {
    record.save(OnboardingProgress::at(Step::countries));
    // The literal pins the stored form, which databases already written depend on; the loop below
    // compares with stored() only.
    EXPECT_EQ(SettingStore::setting(*db, "onboarding"), "at:countries");
    EXPECT_EQ(record.load(), OnboardingProgress::at(Step::countries));

    for (const OnboardingProgress& progress :
         {OnboardingProgress::skipped(Step::measure), OnboardingProgress::finished(),
          OnboardingProgress::notStarted(), OnboardingProgress::at(Step::welcome)}) {
        record.save(progress);
        EXPECT_EQ(SettingStore::setting(*db, "onboarding"), progress.stored());
        // A second record on the same database reads the value back, so it has to come from the
        // setting and not from memory.
        EXPECT_EQ(OnboardingRecord{db}.load(), progress) << progress.stored();
    }
}

TEST_F(OnboardingRecordTest, DamagedTextLoadsAsNotStarted) {
    // Written straight to the setting, past save(). The first text differs from a valid one only
    // by its capital letter.
    for (const std::string text : {"at:Keywords", "later:app", "at:keywords:x", "", "{\"step\":\"app\"}"}) {
        SettingStore::setSetting(*db, "onboarding", text);
        EXPECT_EQ(record.load(), OnboardingProgress::notStarted()) << text;
    }
}

TEST_F(OnboardingRecordTest, UnreadableDatabaseLoadsAsNotStartedAndSaveThrows) {
    record.save(OnboardingProgress::at(Step::keywords));
    // The earlier save makes sure that notStarted comes from the failed read and not from an
    // absent setting. Loading absorbs the database error, while saving passes it on.
    db->write([](SQLiteConnection& connection) { connection.execute("DROP TABLE setting"); });
    EXPECT_EQ(record.load(), OnboardingProgress::notStarted());
    EXPECT_THROW(record.save(OnboardingProgress::finished()), SQLiteError);
}

}  // namespace OnboardingRecordTests
}  // namespace quorvel
