// The closing of past days: which days are closed, the finals they get, the alerts of failed and
// missing days and the closedThrough setting.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Strings/Failures.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/MemoryHealthMarks.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

namespace ClosingTests {

using namespace quorvel;
using testvalues::at;
using testvalues::day;
using S = ObservationStatus;

using MemoryMarks = quorvel::testing::MemoryHealthMarks;

// Fixture for the closing pass. Each test gets a fresh in-memory database with one app tracked on
// two phrases since 1 March, and a clock that stands still. The usual pattern is to store
// closedThrough, add runs, samples or marks, call close(), then read back the finals, the alerts
// and the setting. Because closedThrough decides where the pass starts, a test that wants only 9
// March closed must first store 8 March.
class Closing : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // Held by both the fixture and the runner, so a test can write a mark before close() and the
    // runner reads that same object.
    std::shared_ptr<MemoryMarks> marks = std::make_shared<MemoryMarks>();
    // The run day, which is itself not closed: the last day a pass can close is the one before it,
    // 9 March. Alerts are looked up under this day, not under the day they tell of.
    const Day before = day("2024-03-10");
    const Instant closingAt = at("2024-03-10 06:00:00.000");
    int64_t app = 0;
    int64_t first = 0;
    int64_t second = 0;

    void SetUp() override {
        const quorvel::testing::PandaTracking panda = quorvel::testing::trackPanda(*db, day("2024-03-01"));
        app = panda.app;
        first = panda.panda;
        second = panda.bear;
    }

    // Builds a new runner on each call, so nothing but the database and the marks carries over
    // from one close() to the next. The clock lambda copies the instant and does not depend on the
    // fixture, and UTC keeps day borders independent of the machine's time zone.
    MeasurementRunner runner() const {
        const Instant fixed = closingAt;
        return MeasurementRunner(
            db, nullptr, nullptr, [fixed] { return fixed; }, Calendar::utc(), 1200, 1800, {}, nullptr, {},
            marks);
    }

    // Alert messages are worded while the pass runs, so the language has to be set around the call
    // and not only around the later comparison. The rows are a parameter so that a test can change
    // their start days without touching the database.
    void close(std::vector<TrackingRow> rows) const {
        Strings::scoped.withValue(UILanguage::en, [&] { runner().closePastDays(before, rows, 99); });
    }
    void close() const { close(db->trackings()); }

    // Words the expected text under the same language that close() uses; without it the comparison
    // would depend on the default language.
    static std::string english(const std::function<std::string()>& text) {
        return Strings::scoped.withValue(UILanguage::en, text);
    }

    // Stores one sample, not a final. The stamp is free of the sample number, which lets a test
    // make a lower number the later measurement.
    void sample(Day d, int64_t phrase, int64_t number, S status, const std::string& stamp) const {
        RankObservation o =
            quorvel::testing::observationOf(d, app, phrase, number, std::move(status), at(stamp));
        o.samples = 1;
        ObservationStore::record(*db, o);
    }

    // Finds the stored day result by phrase alone, which is enough here because a single app
    // tracks both phrases. An empty optional means that the day was not closed for that phrase.
    std::optional<RankObservation> final(Day d, int64_t phrase) const {
        for (const RankObservation& o : ObservationStore::observations(*db, d))
            if (o.sample == RankObservation::final && o.phraseID == phrase)
                return o;
        return std::nullopt;
    }

    // A run that began at 08:00 and reported at 08:10 with no error and no offline stop. Such a
    // run makes the day count as measured, so rows without a reading are not put down to a missing
    // or broken run.
    int64_t finishedRun(Day d, const std::string& trigger = "schedule") const {
        const int64_t id = RunStore::beginRun(*db, d, trigger, at(d.string() + " 08:00:00.000"));
        RunStore::finishRun(*db, id, at(d.string() + " 08:10:00.000"), RunReport{d});
        return id;
    }
};

TEST_F(Closing, NoTrackingRowsWritesNothing) {
    close({});
    EXPECT_EQ(SettingStore::setting(*db, "closedThrough"), std::nullopt);
    EXPECT_TRUE(AlertStore::alerts(*db, before).empty());
}

// Covers a stored day equal to the last closable day and one beyond it. Both end at 9 March, so a
// setting that ran ahead, such as 20 March, is pulled back. No finals are written for 9 March
// although both phrases were tracked then.
TEST_F(Closing, AClosedThroughNotBeforeTheDayBeforeOnlySetsItBack) {
    const struct { std::string stored; } cases[] = {{"2024-03-09"}, {"2024-03-20"}};
    for (const auto& c : cases) {
        SettingStore::setSetting(*db, "closedThrough", c.stored);
        close();
        EXPECT_EQ(SettingStore::setting(*db, "closedThrough"), "2024-03-09") << c.stored;
        EXPECT_TRUE(ObservationStore::observations(*db, day("2024-03-09")).empty());
        EXPECT_TRUE(AlertStore::alerts(*db, before).empty());
    }
}

// Text that is not a day cannot give a starting point, so the pass falls back on the tracking
// start, limited to 60 days before the run day. With 10 March 2024 as the run day, tracking starts
// on 11 December, but the first closed day is 10 January.
TEST_F(Closing, TrackingFromNinetyDaysAgoClosesFromSixtyDaysBack) {
    std::vector<TrackingRow> rows = db->trackings();
    // Only these copies get the earlier start; the rows in the database still begin on 1 March,
    // which is why the test passes them to close() itself.
    for (TrackingRow& row : rows)
        row.since = before.adding(-90);
    SettingStore::setSetting(*db, "closedThrough", "not a day");
    close(rows);

    // 9 January lies after the tracking start, so its missing final comes from the 60-day limit
    // and not from the row's start day.
    EXPECT_FALSE(final(before.adding(-61), first));
    EXPECT_EQ(final(before.adding(-60), first)->status, S::skipped(SkipReason::noRunThatDay));
    EXPECT_EQ(SettingStore::setting(*db, "closedThrough"), "2024-03-09");
    const std::vector<Alert> alerts = AlertStore::alerts(*db, before);
    // Sixty days without a run still give one alert, filed under the earliest of them.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, AlertKind::daysMissing);
    EXPECT_EQ(alerts[0].subject, before.adding(-60).string());
}

// The final of a row whose samples all failed takes the reason of the sample measured last, and
// the alert counts rows rather than samples: six failed samples on two phrases are reported as 2.
TEST_F(Closing, AllFailedSamplesCloseWithTheirLastReasonAndTheCountedMessage) {
    const Day d = day("2024-03-09");
    SettingStore::setSetting(*db, "closedThrough", "2024-03-08");
    // Without a finished run the day would be treated as one without measuring and would get the
    // missing alert instead.
    for (int i = 0; i < 3; ++i)
        finishedRun(d);
    for (int64_t phrase : {first, second}) {
        sample(d, phrase, 0, S::failed(FailureReason::transient), "2024-03-09 08:00:00.000");
        // Sample 1 is the latest by time at 12:00, while sample 2 was taken at 10:00. The expected
        // reason, blocked, therefore shows that the instant decides and not the sample number.
        sample(d, phrase, 1, S::failed(FailureReason::blocked), "2024-03-09 12:00:00.000");
        sample(d, phrase, 2, S::failed(FailureReason::transient), "2024-03-09 10:00:00.000");
    }
    close();
    close();  // a second closing of the same run day adds nothing

    for (int64_t phrase : {first, second}) {
        const std::optional<RankObservation> result = final(d, phrase);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, S::failed(FailureReason::blocked));
        // No sample gave a usable reading, so the count is 0, and the final carries the closing's
        // own source and instant instead of those of a sample.
        EXPECT_EQ(result->samples, 0);
        EXPECT_EQ(result->source, "quorvel");
        EXPECT_EQ(result->measuredAt, closingAt);
    }
    const std::vector<Alert> alerts = AlertStore::alerts(*db, before);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, AlertKind::measureFailed);
    EXPECT_EQ(alerts[0].subject, "2024-03-09");
    EXPECT_EQ(alerts[0].message, english([&] { return Strings::measuresFailed(2, d); }));
    EXPECT_EQ(alerts[0].createdAt, closingAt);
    EXPECT_FALSE(alerts[0].notified);
}

// A run that never reported counts as broken once it is more than 14400 seconds old. Both phrases
// lack samples, so both failures come from that run and the message gives its cause for all of
// them.
TEST_F(Closing, AStaleRunGivesTheRunFailedMessageWhenEveryFailureIsOfIt) {
    const Day d = day("2024-03-09");
    SettingStore::setSetting(*db, "closedThrough", "2024-03-08");
    // One second past the limit: 06:00:00 less 4 h 1 s is 01:59:59 on 10 March. The run still
    // belongs to 9 March, because its day is passed separately from its start instant.
    RunStore::beginRun(*db, d, "schedule", closingAt - std::chrono::seconds(14401));
    close();

    EXPECT_EQ(final(d, first)->status, S::failed(FailureReason::runFailed));
    EXPECT_EQ(final(d, second)->status, S::failed(FailureReason::runFailed));
    const std::vector<Alert> alerts = AlertStore::alerts(*db, before);
    ASSERT_EQ(alerts.size(), 1u);
    // Written out in full rather than built with Strings, so the wording, the date format and the
    // choice of message are all checked.
    EXPECT_EQ(alerts[0].message,
              "2 measurements failed on 9 March: measuring failed on this PC "
              "(the last run stopped before it finished).");
}

// A row's own failed sample outranks the cause taken from the run. The first phrase keeps blocked
// and only the second, which has no sample, gets runFailed, so the message must split the count
// into 2 failures with 1 from the run.
TEST_F(Closing, AStaleRunBesideOtherFailuresGivesThePartlyMessage) {
    const Day d = day("2024-03-09");
    SettingStore::setSetting(*db, "closedThrough", "2024-03-08");
    RunStore::beginRun(*db, d, "schedule", closingAt - std::chrono::seconds(14401));
    sample(d, first, 0, S::failed(FailureReason::blocked), "2024-03-09 08:00:00.000");
    close();

    EXPECT_EQ(final(d, first)->status, S::failed(FailureReason::blocked));
    EXPECT_EQ(final(d, second)->status, S::failed(FailureReason::runFailed));
    const std::vector<Alert> alerts = AlertStore::alerts(*db, before);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message,
              "2 measurements failed on 9 March; 1 of them because measuring failed on "
              "this PC (the last run stopped before it finished).");
}

// The note in the health marks stands in for a run that left no row in the database. Without it, 9
// March would be a day without runs and its rows would close as skipped.
TEST_F(Closing, ADayNotedAsFailedGetsRunFailedFinalsAndOneAlert) {
    SettingStore::setSetting(*db, "closedThrough", "2024-03-08");
    // The mark is a JSON object from day to reason; the reason reaches the alert text unchanged.
    marks->marks["health.failedDays"] = R"({"2024-03-09":"the disk is full"})";
    close();

    EXPECT_EQ(final(day("2024-03-09"), first)->status, S::failed(FailureReason::runFailed));
    EXPECT_EQ(final(day("2024-03-09"), second)->status, S::failed(FailureReason::runFailed));
    const std::vector<Alert> alerts = AlertStore::alerts(*db, before);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, AlertKind::measureFailed);
    EXPECT_EQ(alerts[0].message, english([] {
                  return Strings::Health::measuresFailedRun(2, day("2024-03-09"), "the disk is full");
              }));
}

// Consecutive days without runs go into one alert: its subject stays at the first missing day,
// while its message grows to list both. A final that already exists is kept as it was.
TEST_F(Closing, DaysWithoutRunsShareOneMissingAlertUpdatedForEach) {
    SettingStore::setSetting(*db, "closedThrough", "2024-03-07");
    const RankObservation kept = quorvel::testing::observationOf(
        day("2024-03-08"), app, first, RankObservation::final, S::measured(4), at("2024-03-08 09:00:00.000"));
    ObservationStore::record(*db, kept);
    close();

    // Compares the whole record, so a rewrite that changed only the source or the instant would
    // fail as well.
    EXPECT_EQ(final(day("2024-03-08"), first), kept);
    EXPECT_EQ(final(day("2024-03-08"), second)->status, S::skipped(SkipReason::noRunThatDay));
    EXPECT_EQ(final(day("2024-03-09"), first)->status, S::skipped(SkipReason::noRunThatDay));
    const std::vector<Alert> alerts = AlertStore::alerts(*db, before);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, AlertKind::daysMissing);
    EXPECT_EQ(alerts[0].subject, "2024-03-08");
    EXPECT_EQ(alerts[0].message, english([] {
                  return Strings::daysMissing({day("2024-03-08"), day("2024-03-09")}, {});
              }));
    EXPECT_EQ(SettingStore::setting(*db, "closedThrough"), "2024-03-09");
}

// A run with the trigger "server" does not count as the day's own run, so the day is still
// reported missing. Samples that exist are used all the same, and the day then also appears in the
// second list of the message.
TEST_F(Closing, ABackupOnlyDayIsClosedFromItsSamplesAndListedAsFilled) {
    const Day d = day("2024-03-09");
    SettingStore::setSetting(*db, "closedThrough", "2024-03-08");
    RunStore::beginRun(*db, d, "server", at("2024-03-09 23:00:00.000"));
    sample(d, first, 0, S::measured(3), "2024-03-09 08:00:00.000");
    close();

    // One reading is its own median, lowest and highest, hence 3, 3, 3. The other phrase has no
    // sample and is skipped rather than failed.
    EXPECT_EQ(final(d, first)->status, S::measured(3, 3, 3));
    EXPECT_EQ(final(d, second)->status, S::skipped(SkipReason::noRunThatDay));
    const std::vector<Alert> alerts = AlertStore::alerts(*db, before);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, AlertKind::daysMissing);
    EXPECT_EQ(alerts[0].message, english([&] { return Strings::daysMissing({d}, {d}); }));
}

// The pass covers 8 and 9 March, but each row takes part only from its start day. The second
// phrase starts on 9 March and gets a final for that day alone, while the first gets one on 8
// March.
TEST_F(Closing, ARowTrackedAfterTheDayIsNotClosedForIt) {
    SettingStore::setSetting(*db, "closedThrough", "2024-03-07");
    std::vector<TrackingRow> rows = db->trackings();
    for (TrackingRow& row : rows)
        if (row.phrase.id == second)
            row.since = day("2024-03-09");
    close(rows);
    EXPECT_FALSE(final(day("2024-03-08"), second));
    EXPECT_TRUE(final(day("2024-03-09"), second));
    EXPECT_TRUE(final(day("2024-03-08"), first));
}

// closedThrough moves forward day by day, not once at the end. When 9 March fails, 8 March stays
// recorded as closed, so a later pass can resume at the failed day.
TEST_F(Closing, ADatabaseErrorEndsThePassAfterTheLastClosedDay) {
    SettingStore::setSetting(*db, "closedThrough", "2024-03-07");
    std::vector<TrackingRow> rows = db->trackings();
    TrackingRow gone = rows.front();
    gone.app.id = 999;  // no such app: its final cannot be written
    // Starting the bad row on 9 March lets 8 March close in full first; with an earlier start the
    // pass would already fail on 8 March.
    gone.since = day("2024-03-09");
    rows.push_back(gone);

    EXPECT_ANY_THROW(close(rows));
    EXPECT_EQ(SettingStore::setting(*db, "closedThrough"), "2024-03-08");
    EXPECT_TRUE(final(day("2024-03-08"), first));
}

// Checks singular and plural in both languages, including 0, which takes the plural in English. In
// the partly message the first number is all failures and the second those caused by the run.
TEST(ClosingTexts, FailedRunMessagesInBothLanguages) {
    const Day d = day("2024-03-09");
    const struct {
        UILanguage language;
        // Kept as a function so the text is built inside the loop, under the case's language, and
        // not while the table is being filled.
        std::function<std::string()> text;
        std::string expected;
    } cases[] = {
        {UILanguage::en, [&] { return Strings::Health::measuresFailedRun(1, d, "offline"); },
         "1 measurement failed on 9 March: measuring failed on this PC (offline)."},
        {UILanguage::en, [&] { return Strings::Health::measuresFailedRun(0, d, "offline"); },
         "0 measurements failed on 9 March: measuring failed on this PC (offline)."},
        {UILanguage::fr, [&] { return Strings::Health::measuresFailedRun(1, d, "hors ligne"); },
         "1 mesure a échoué le 9 mars : la mesure a échoué sur ce PC (hors ligne)."},
        {UILanguage::fr, [&] { return Strings::Health::measuresFailedRun(3, d, "x"); },
         "3 mesures ont échoué le 9 mars : la mesure a échoué sur ce PC (x)."},
        {UILanguage::en, [&] { return Strings::Health::measuresFailedPartlyRun(3, 2, d, "x"); },
         "3 measurements failed on 9 March; 2 of them because measuring failed on this PC (x)."},
        {UILanguage::fr, [&] { return Strings::Health::measuresFailedPartlyRun(3, 2, d, "x"); },
         "3 mesures ont échoué le 9 mars, dont 2 parce que la mesure a échoué sur ce PC (x)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Strings::scoped.withValue(c.language, c.text), c.expected);
}

}  // namespace ClosingTests
