/*
 * Checks how canary records and run reports are stored in the database and read back by day.
 * Canary tests write through recordCanary and compare complete records from canaries, which shows
 * the rule for repeated checks: one row per day, market and kind, whose verdict is replaced only
 * by a decided one. The last test begins and finishes runs through RunStore and reads their report
 * texts. Each test gets a new in-memory database from the CanaryTable fixture, so rows do not
 * carry over.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "support/Values.h"

using namespace quorvel;
using testvalues::at;
using testvalues::day;

namespace quorvel {
// GoogleTest finds this printer by argument-dependent lookup, so it has to be in the namespace of
// CanaryRecord. It names all three states of passed, since a failed comparison often turns on
// false against nullopt.
static void PrintTo(const CanaryRecord& record, std::ostream* out) {
    *out << "{" << record.day.string() << ", " << record.market << ", " << record.kind << ", "
         << (record.passed ? (*record.passed ? "passed" : "failed") : "undecided") << ", \"" << record.detail
         << "\", " << databaseStamp(record.checkedAt) << "}";
}
}  // namespace quorvel

namespace {

// Builds a record from plain texts for the day and the time. A passed of nullopt stands for an
// undecided check.
CanaryRecord canary(const std::string& onDay, std::string market, std::string kind,
                    std::optional<bool> passed, std::string detail, const std::string& stamp) {
    return CanaryRecord{day(onDay), std::move(market), std::move(kind), passed, std::move(detail), at(stamp)};
}

class CanaryTable : public ::testing::Test {
  protected:
    // GoogleTest constructs the fixture again for each test, which is what gives every test an
    // empty database.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
};

TEST_F(CanaryTable, ARecordReadsBackWhole) {
    // The .250 shows that milliseconds survive storage.
    const CanaryRecord passed =
        canary("2024-05-01", "ios:us", "name:1234567890", true, "rank 1", "2024-05-01 06:00:01.250");
    const CanaryRecord undecided =
        canary("2024-05-01", "ios:us", "crosscheck", std::nullopt, "", "2024-05-01 06:00:02.000");
    CanaryStore::recordCanary(*db, passed);
    CanaryStore::recordCanary(*db, undecided);
    // The undecided record was written second but comes back first, because "crosscheck" sorts
    // before "name:".
    EXPECT_EQ(CanaryStore::canaries(*db, day("2024-05-01")), (std::vector<CanaryRecord>{undecided, passed}));
}

TEST_F(CanaryTable, AnUndecidedCheckNeverErasesTheDaysVerdict) {
    const std::string kind = "name:1234567890";
    // All the writes in this test share day, market and kind, so they land on one row and the
    // lists below have a single record.
    CanaryStore::recordCanary(
        *db, canary("2024-05-01", "ios:us", kind, false, "rank 7", "2024-05-01 06:00:00.000"));
    // The nullopt verdict leaves the stored false alone, while the detail and the time are still
    // overwritten.
    CanaryStore::recordCanary(*db, canary("2024-05-01", "ios:us", kind, std::nullopt,
                                          "search failed: transient", "2024-05-01 08:00:00.000"));
    // The failure stands, with the later check's detail and time.
    EXPECT_EQ(CanaryStore::canaries(*db, day("2024-05-01")),
              (std::vector<CanaryRecord>{canary("2024-05-01", "ios:us", kind, false,
                                                "search failed: transient", "2024-05-01 08:00:00.000")}));

    CanaryStore::recordCanary(
        *db, canary("2024-05-01", "ios:us", kind, true, "rank 2", "2024-05-01 10:00:00.000"));
    EXPECT_EQ(CanaryStore::canaries(*db, day("2024-05-01")),
              (std::vector<CanaryRecord>{
                  canary("2024-05-01", "ios:us", kind, true, "rank 2", "2024-05-01 10:00:00.000")}));

    // A decided verdict replaces an earlier one either way.
    CanaryStore::recordCanary(
        *db, canary("2024-05-01", "ios:us", kind, false, "rank 9", "2024-05-01 12:00:00.000"));
    // The verdict went from false to true and back to false: the latest decided check wins, not
    // the best one.
    EXPECT_EQ(CanaryStore::canaries(*db, day("2024-05-01")).at(0).passed, std::optional<bool>(false));
}

TEST_F(CanaryTable, AFailedNameCheckLaterUndecidedKeepsItsFailureWithTheLaterDetail) {
    const std::string kind = "name:1234567890";
    CanaryStore::recordCanary(
        *db, canary("2024-05-01", "ios:us", kind, false, "absent", "2024-05-01 06:00:00.000"));
    // The detail replaces the stored one and is not appended to it; "absent" is still there only
    // because the new text repeats it.
    CanaryStore::recordCanary(*db, canary("2024-05-01", "ios:us", kind, std::nullopt, "absent · undecided",
                                          "2024-05-01 06:10:00.000"));
    EXPECT_EQ(CanaryStore::canaries(*db, day("2024-05-01")),
              std::vector<CanaryRecord>{canary("2024-05-01", "ios:us", kind, false, "absent · undecided",
                                               "2024-05-01 06:10:00.000")});
}

TEST_F(CanaryTable, AnUndecidedCheckIsDecidedLater) {
    // The row starts without a verdict, so the later true fills it in. The empty detail also
    // replaces "no web list": an empty text counts as a value, not as nothing to write.
    CanaryStore::recordCanary(*db, canary("2024-05-01", "android:fr", "crosscheck", std::nullopt,
                                          "no web list", "2024-05-01 06:00:00.000"));
    CanaryStore::recordCanary(
        *db, canary("2024-05-01", "android:fr", "crosscheck", true, "", "2024-05-01 07:00:00.000"));
    EXPECT_EQ(CanaryStore::canaries(*db, day("2024-05-01")),
              (std::vector<CanaryRecord>{
                  canary("2024-05-01", "android:fr", "crosscheck", true, "", "2024-05-01 07:00:00.000")}));
}

TEST_F(CanaryTable, ADayGivesOnlyItsOwnRowsByMarketThenKind) {
    // Written in an order that is neither by market nor by kind, so the expected order can only
    // come from the query.
    const std::vector<CanaryRecord> day1 = {
        canary("2024-05-01", "ipad:us", "name:1", true, "", "2024-05-01 06:00:00.000"),
        canary("2024-05-01", "ios:us", "name:2", false, "", "2024-05-01 06:00:00.000"),
        canary("2024-05-01", "android:fr", "name:com.example.app", true, "", "2024-05-01 06:00:00.000"),
        canary("2024-05-01", "ios:us", "crosscheck", true, "", "2024-05-01 06:00:00.000"),
        canary("2024-05-01", "ios:fr", "name:2", true, "", "2024-05-01 06:00:00.000"),
    };
    for (const CanaryRecord& record : day1)
        CanaryStore::recordCanary(*db, record);
    // Has the same market and kind as day1[1]. If the day were not part of the row's key, this
    // write would replace that record.
    CanaryStore::recordCanary(*db,
                              canary("2024-05-02", "ios:us", "name:2", true, "", "2024-05-02 06:00:00.000"));

    // Markets sort as text: android:fr, ios:fr, ios:us, ipad:us, with "ios" before "ipad" because
    // o comes before p. Within ios:us, "crosscheck" comes before "name:2".
    EXPECT_EQ(CanaryStore::canaries(*db, day("2024-05-01")),
              (std::vector<CanaryRecord>{day1[2], day1[4], day1[3], day1[1], day1[0]}));
    EXPECT_EQ(CanaryStore::canaries(*db, day("2024-05-02")).size(), 1u);
    // A day without rows gives an empty list and no error.
    EXPECT_TRUE(CanaryStore::canaries(*db, day("2024-04-30")).empty());
}

TEST_F(CanaryTable, RunReportsAreTheDaysStoredTextsInRunOrder) {
    RunReport report;
    report.day = day("2024-05-01");
    report.searches = 12;
    // The id is kept because finishRun needs it to find the run. The interval run below is never
    // finished, so its id is not kept.
    const int64_t first =
        RunStore::beginRun(*db, day("2024-05-01"), "schedule", at("2024-05-01 06:00:00.000"));
    RunStore::beginRun(*db, day("2024-05-01"), "interval", at("2024-05-01 08:00:00.000"));  // never finished
    const int64_t third = RunStore::beginRun(*db, day("2024-05-01"), "manual", at("2024-05-01 10:00:00.000"));
    // A run on another day, which must not add to the three reports expected below.
    RunStore::beginRun(*db, day("2024-05-02"), "schedule", at("2024-05-02 06:00:00.000"));
    RunStore::finishRun(*db, first, at("2024-05-01 06:10:00.000"), report);
    // A text that is no report comes back as it is: the texts are not decoded.
    db->write([&](SQLiteConnection& connection) {
        // Writes the column directly, because finishRun takes a RunReport and could not store a
        // text that is no report.
        connection.execute("UPDATE run SET report = ? WHERE id = ?", "{not json", third);
    });

    const std::vector<std::optional<std::string>> reports = RunStore::runReports(*db, day("2024-05-01"));
    // The unfinished run counts too and keeps its place as nullopt, so positions follow the order
    // of the runs. The size must hold before the entries are indexed.
    ASSERT_EQ(reports.size(), 3u);
    ASSERT_TRUE(reports[0].has_value());
    // Looks for one member only, so the test does not depend on the report's other fields or their
    // order.
    EXPECT_NE(reports[0]->find("\"searches\":12"), std::string::npos) << *reports[0];
    EXPECT_EQ(reports[1], std::nullopt);
    EXPECT_EQ(reports[2], std::optional<std::string>("{not json"));
    EXPECT_TRUE(RunStore::runReports(*db, day("2024-04-30")).empty());
}

}  // namespace
