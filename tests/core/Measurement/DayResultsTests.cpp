// The day result of each tracking row from its samples, the untried cause of an empty day, the
// suspect markets and the merged source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Measurement/DayResults.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

namespace DayResultsTests {

using namespace quorvel;
using testvalues::at;
using testvalues::day;
using S = ObservationStatus;

// Fixture for working out day results. Observations are handed to DayResults directly and are not
// stored; the database supplies only the tracking rows, the runs and the canary records. A test
// can therefore change the samples freely, and has to record runs or canaries first when the cause
// or the market's state matters.
class DayResultsTest : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    const Day today = day("2024-03-05");
    // The morning after the measured day. Finals without a usable reading carry this instant, and
    // the age of an unfinished run is counted back from it.
    const Instant closingAt = at("2024-03-06 06:00:00.000");
    int64_t app = 0;
    int64_t phrase = 0;
    int64_t second = 0;

    void SetUp() override {
        const quorvel::testing::PandaTracking panda = quorvel::testing::trackPanda(*db, day("2024-03-01"));
        app = panda.app;
        phrase = panda.panda;
        second = panda.bear;
    }

    std::vector<TrackingRow> rows() const { return db->trackings(); }
    // Throws when the phrase is not tracked, so a broken setup stops the test instead of passing
    // an empty row on.
    TrackingRow rowOf(int64_t phraseID) const {
        for (const TrackingRow& row : rows())
            if (row.phrase.id == phraseID)
                return row;
        throw std::logic_error("no row");
    }

    // Gives each sample number its own marks, so that a final shows which sample it was copied
    // from: sample 1 has a total of 101 and the reference raw/1. A phraseID of 0 stands for the
    // first phrase.
    RankObservation sample(int64_t sampleNumber, S status, const std::string& stamp,
                           const std::string& source = "appstore-native", int64_t phraseID = 0) const {
        RankObservation o = quorvel::testing::observationOf(
            today, app, phraseID ? phraseID : phrase, sampleNumber, std::move(status), at(stamp), source);
        o.samples = 1;
        o.totalCount = 100 + sampleNumber;
        o.rawRef = "raw/" + std::to_string(sampleNumber);
        return o;
    }

    // An empty list of rows means the first phrase's row alone, so this helper cannot be used to
    // ask for no rows at all.
    DayResults::Results of(const std::vector<RankObservation>& observations, bool closing,
                           std::vector<TrackingRow> only = {}) const {
        return DayResults::results(today, only.empty() ? std::vector<TrackingRow>{rowOf(phrase)} : only,
                                   closing, observations, *db, closingAt);
    }

    // An unset passed records a check that reached no verdict, which is different from a failed
    // one. All records get the same instant.
    void canary(const std::string& market, const std::string& kind, std::optional<bool> passed) const {
        CanaryRecord record;
        record.day = today;
        record.market = market;
        record.kind = kind;
        record.passed = passed;
        record.checkedAt = at("2024-03-05 08:00:00.000");
        CanaryStore::recordCanary(*db, record);
    }
};

// Three usable readings settle the day at once, without waiting for the closing. Ranks 4, 6 and 5
// give the median 5 with 4 as lowest and 6 as highest.
TEST_F(DayResultsTest, ThreeUsableSamplesGiveTheDayResultDuringTheDay) {
    const std::vector<RankObservation> samples = {sample(0, S::measured(4), "2024-03-05 08:00:00.000"),
                                                  sample(1, S::measured(6), "2024-03-05 10:00:00.000"),
                                                  sample(2, S::measured(5), "2024-03-05 09:00:00.000")};
    const DayResults::Results results = of(samples, false);

    ASSERT_EQ(results.finals.size(), 1u);
    const RankObservation& final = results.finals[0];
    EXPECT_EQ(final.sample, RankObservation::final);
    EXPECT_EQ(final.status, S::measured(5, 4, 6));
    EXPECT_EQ(final.samples, 3);
    // Taken from the sample measured last, sample 1.
    EXPECT_EQ(final.measuredAt, at("2024-03-05 10:00:00.000"));
    EXPECT_EQ(final.totalCount, 101);
    EXPECT_EQ(final.rawRef, "raw/1");
    EXPECT_EQ(final.source, "appstore-native");
    // Nothing had to be closed as failed, so the closing summary stays at its defaults.
    EXPECT_EQ(results.closing, DayResults::Closing{});
}

// With one sample failed, the day stays open because a later reading could still change it. The
// closing then takes what there is: 3 and 7 give the median 5, a range of 3 to 7 and a count of 2,
// as the failed sample is left out.
TEST_F(DayResultsTest, FewerThanThreeUsableSamplesWaitForTheClosing) {
    const std::vector<RankObservation> samples = {
        sample(0, S::measured(3), "2024-03-05 08:00:00.000"),
        sample(1, S::failed(FailureReason::transient), "2024-03-05 09:00:00.000"),
        sample(2, S::measured(7), "2024-03-05 10:00:00.000")};
    EXPECT_TRUE(of(samples, false).finals.empty());

    const DayResults::Results closed = of(samples, true);
    ASSERT_EQ(closed.finals.size(), 1u);
    // An even count's median is rounded up.
    EXPECT_EQ(closed.finals[0].status, S::measured(5, 3, 7));
    EXPECT_EQ(closed.finals[0].samples, 2);
    EXPECT_EQ(closed.finals[0].rawRef, "raw/2");
}

// Sample 1 was measured last, at 10:00, so its reason wins over that of sample 2 from 09:00. The
// final is not a copy of that sample: it has the closing's instant and source and no total, raw
// reference or run.
TEST_F(DayResultsTest, AllFailedSamplesCloseWithTheLastOnesFailure) {
    const std::vector<RankObservation> samples = {
        sample(0, S::failed(FailureReason::transient), "2024-03-05 08:00:00.000"),
        sample(1, S::failed(FailureReason::blocked), "2024-03-05 10:00:00.000"),
        sample(2, S::failed(FailureReason::offline), "2024-03-05 09:00:00.000")};
    EXPECT_TRUE(of(samples, false).finals.empty());

    const DayResults::Results closed = of(samples, true);
    ASSERT_EQ(closed.finals.size(), 1u);
    const RankObservation& final = closed.finals[0];
    EXPECT_EQ(final.status, S::failed(FailureReason::blocked));
    EXPECT_EQ(final.samples, 0);
    EXPECT_EQ(final.source, "quorvel");
    EXPECT_EQ(final.measuredAt, closingAt);
    EXPECT_EQ(final.totalCount, std::nullopt);
    EXPECT_EQ(final.rawRef, std::nullopt);
    EXPECT_EQ(final.runID, std::nullopt);
    // The three values are the rows closed as failed, the explanation of a broken run and how many
    // failures that run caused. Here a sample supplied the reason, so the last two stay empty and
    // 0.
    EXPECT_EQ(closed.closing, (DayResults::Closing{1, std::nullopt, 0}));
}

// Suspect and skipped samples are neither readings nor failures. A row holding only such samples
// gets no final even at the closing, unlike a row with no samples, which closes with the untried
// cause. The rank 3 inside the suspect sample is not used either.
TEST_F(DayResultsTest, SuspectAndSkippedSamplesGiveNoReadingAndNoResult) {
    const std::vector<RankObservation> samples = {
        sample(0, S::suspect("canary", 3), "2024-03-05 08:00:00.000"),
        sample(1, S::skipped(SkipReason::marketDisabled), "2024-03-05 09:00:00.000"),
        sample(2, S::suspect("cross-check"), "2024-03-05 10:00:00.000")};
    EXPECT_TRUE(of(samples, false).finals.empty());
    EXPECT_TRUE(of(samples, true).finals.empty());
}

// A final among the observations blocks a second one for its row, so only the other phrase gets a
// new result, and the summary counts just that one.
TEST_F(DayResultsTest, ClosingKeepsAnExistingFinalAndEmptyRowsShareTheUntriedCause) {
    RankObservation existing = sample(RankObservation::final, S::measured(9), "2024-03-05 12:00:00.000");
    // No run on the day: every empty row closes as failed(dayEnded), from one read of the runs.
    const DayResults::Results closed = of({existing}, true, rows());

    ASSERT_EQ(closed.finals.size(), 1u);
    EXPECT_EQ(closed.finals[0].phraseID, second);
    EXPECT_EQ(closed.finals[0].status, S::failed(FailureReason::dayEnded));
    EXPECT_EQ(closed.closing, (DayResults::Closing{1, std::nullopt, 0}));
}

// The row starts one day after the measured day, so it gets no final even at the closing, where an
// empty row would otherwise be given one.
TEST_F(DayResultsTest, RowsTrackedAfterTheDayAreLeftOut) {
    TrackingRow later = rowOf(phrase);
    later.since = day("2024-03-06");
    EXPECT_TRUE(of({}, true, {later}).finals.empty());
}

// Samples 1 and 2 were both measured at 09:00, and the tie must always fall the same way: the
// lower number supplies the raw reference and the total. Closing is needed because only two of the
// three samples are usable.
TEST_F(DayResultsTest, EqualInstantsGiveTheLowerSampleItsRawAnswer) {
    const std::vector<RankObservation> samples = {
        sample(0, S::failed(FailureReason::transient), "2024-03-05 08:00:00.000"),
        sample(1, S::measured(2), "2024-03-05 09:00:00.000"),
        sample(2, S::measured(4), "2024-03-05 09:00:00.000")};
    const DayResults::Results closed = of(samples, true);
    ASSERT_EQ(closed.finals.size(), 1u);
    EXPECT_EQ(closed.finals[0].rawRef, "raw/1");
    EXPECT_EQ(closed.finals[0].totalCount, 101);
}

// A failed check turns the day result suspect but keeps its rank: 7 stays as suspect with 7, a
// corrected reading keeps 3 and loses its correction, and "not ranked" has no rank to keep. The
// records of the other two markets must have no influence.
TEST_F(DayResultsTest, AFailedCrossCheckMakesTheMarketSuspect) {
    canary("ios:us", "crosscheck", false);
    canary("ios:gb", "crosscheck", false);
    canary("android:us", "name:com.panda", true);
    const struct {
        S sampled;
        S expected;
    } cases[] = {
        {S::notRanked(250), S::suspect("cross-check")},
        {S::measured(7), S::suspect("cross-check", 7)},
        {S::corrected("pandas", 3), S::suspect("cross-check", 3)},
    };
    for (const auto& c : cases) {
        const std::vector<RankObservation> samples = {sample(0, c.sampled, "2024-03-05 08:00:00.000"),
                                                      sample(1, c.sampled, "2024-03-05 09:00:00.000"),
                                                      sample(2, c.sampled, "2024-03-05 10:00:00.000")};
        const DayResults::Results results = of(samples, false);
        ASSERT_EQ(results.finals.size(), 1u);
        EXPECT_EQ(results.finals[0].status, c.expected);
    }
}

// "Not ranked" names the widest list the day read without the app; a day that read only cut lists
// claims no more than they listed.
TEST_F(DayResultsTest, NotRankedNamesTheWidestListReadWithoutTheApp) {
    const struct {
        const char* what;
        std::vector<S> sampled;
        S expected;
    } cases[] = {
        {"a cut list among full ones",
         {S::notRanked(250), S::notRanked(5), S::notRanked(250)},
         S::notRanked(250)},
        {"only cut lists", {S::notRanked(5), S::notRanked(5), S::notRanked(5)}, S::notRanked(5)},
        {"a featured card alone in the morning, then the list",
         {S::notRanked(1), S::notRanked(30), S::notRanked(30)},
         S::notRanked(30)},
        {"full lists", {S::notRanked(250), S::notRanked(250), S::notRanked(250)}, S::notRanked(250)},
        // A rank read in a full list is measured against the whole cap, whatever a cut list read.
        {"ranked twice", {S::measured(10), S::notRanked(5), S::measured(10)}, S::measured(10, 10, 251)},
    };
    for (const auto& c : cases) {
        // Names the case in the output, since all cases fail at the same lines.
        SCOPED_TRACE(c.what);
        std::vector<RankObservation> samples;
        for (int64_t index = 0; index < 3; ++index)
            samples.push_back(sample(index, c.sampled[static_cast<size_t>(index)],
                                     "2024-03-05 0" + std::to_string(7 + index) + ":00:00.000"));
        const DayResults::Results results = of(samples, false);
        ASSERT_EQ(results.finals.size(), 1u);
        EXPECT_EQ(results.finals[0].status, c.expected);
    }
}

// An answer emptied for "panda" holds that phrase, and "not ranked" on the market's other phrase,
// which the store may have emptied short of nothing; a rank read on the other phrase stands.
TEST_F(DayResultsTest, AnEmptiedPhraseHoldsItselfAlone) {
    // Built by hand because the canary() helper sets no detail, which here holds the phrase's
    // text.
    CanaryRecord emptied;
    emptied.day = today;
    emptied.market = "ios:us";
    emptied.kind = "emptyList:panda";
    emptied.passed = false;
    emptied.detail = "panda";
    emptied.checkedAt = at("2024-03-05 08:00:00.000");
    CanaryStore::recordCanary(*db, emptied);
    const struct {
        const char* what;
        bool onPanda;
        S sampled;
        S expected;
    } cases[] = {
        {"the emptied phrase", true, S::notRanked(250), S::suspect("canary")},
        {"a rank on the other phrase", false, S::measured(7), S::measured(7, 7, 7)},
        // A full list without the app is a real drop, whatever another phrase answered.
        {"not ranked on the other phrase", false, S::notRanked(250), S::notRanked(250)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t phraseID = c.onPanda ? phrase : second;
        std::vector<RankObservation> samples;
        for (int64_t index = 0; index < 3; ++index)
            samples.push_back(sample(index, c.sampled,
                                     "2024-03-05 0" + std::to_string(7 + index) + ":00:00.000",
                                     "appstore-native", phraseID));
        const DayResults::Results results = of(samples, false, {rowOf(phraseID)});
        ASSERT_EQ(results.finals.size(), 1u);
        EXPECT_EQ(results.finals[0].status, c.expected);
    }
    // The same record must not show up as a suspect market, or every phrase of that market would
    // be held.
    EXPECT_TRUE(DayResults::suspectMarkets(today, *db).empty());
}

// Only failed records count: the passed check of ios:gb and the undecided one of ios:fr leave both
// markets out. For ios:us two checks failed, and the later one replaces the cross-check as the
// reason, so it reads "canary".
TEST_F(DayResultsTest, SuspectMarketsTakeTheLastFailedRecordOfAMarket) {
    canary("ios:us", "crosscheck", false);
    canary("ios:us", "name:123", false);
    canary("ios:gb", "crosscheck", true);
    canary("ios:fr", "name:123", std::nullopt);
    canary("android:de", "name:com.x", false);
    const std::map<std::string, std::string> expected = {{"android:de", "canary"}, {"ios:us", "canary"}};
    EXPECT_EQ(DayResults::suspectMarkets(today, *db), expected);
}

// Walks one day through its possible causes in turn. The steps build on each other: the same run
// is first left unfinished and then finished again and again, each report replacing the one
// before, so their order cannot be changed freely.
TEST_F(DayResultsTest, UntriedCauseFollowsTheLastRunThatIsNotABackupRow) {
    using Cause = DayResults::Cause;
    // The explanation is worded while the cause is worked out, so the call itself has to run under
    // the fixed language.
    const auto english = [&](const std::function<Cause()>& cause) {
        return Strings::scoped.withValue(UILanguage::en, cause);
    };
    const auto cause = [&] { return DayResults::untriedCause(today, *db, closingAt); };

    EXPECT_EQ(english(cause), (Cause{std::nullopt, S::failed(FailureReason::dayEnded)}));

    // A backup row alone means that this PC did not run, which is a skip and not a failure.
    RunStore::beginRun(*db, today, "server", at("2024-03-05 23:00:00.000"));
    EXPECT_EQ(english(cause), (Cause{std::nullopt, S::skipped(SkipReason::noRunThatDay)}));

    // Began 14401 s before the closing and never reported.
    const Instant stale = closingAt - std::chrono::seconds(14401);
    const int64_t run = RunStore::beginRun(*db, today, "schedule", stale);
    EXPECT_EQ(english(cause),
              (Cause{"the last run stopped before it finished", S::failed(FailureReason::runFailed)}));
    // Asks about the same run exactly 14400 seconds after its start. At the limit it may still be
    // going, so it is not called broken yet; one second more makes it so.
    EXPECT_EQ(
        english([&] { return DayResults::untriedCause(today, *db, stale + std::chrono::seconds(14400)); }),
        (Cause{std::nullopt, S::failed(FailureReason::dayEnded)}));

    RunReport report{today};
    report.stoppedOffline = true;
    RunStore::finishRun(*db, run, stale + std::chrono::seconds(60), report);
    EXPECT_EQ(english(cause), (Cause{std::nullopt, S::failed(FailureReason::offline)}));

    // stoppedOffline is still true here, so this shows that an error takes precedence over an
    // offline stop and also supplies the explanation.
    report.error = "disk full";
    RunStore::finishRun(*db, run, stale + std::chrono::seconds(60), report);
    EXPECT_EQ(english(cause), (Cause{"disk full", S::failed(FailureReason::runFailed)}));

    // A run that finished without trouble explains nothing, so the cause is again that the day
    // simply ended.
    RunStore::finishRun(*db, run, stale + std::chrono::seconds(60), RunReport{today});
    EXPECT_EQ(english(cause), (Cause{std::nullopt, S::failed(FailureReason::dayEnded)}));
}

// The row still gets a final, but a skip is no failure, so the summary stays at its defaults and
// gives no reason for a failure alert.
TEST_F(DayResultsTest, ABackupOnlyDayClosesEmptyRowsAsSkippedWithoutCountingThem) {
    RunStore::beginRun(*db, today, "server", at("2024-03-05 23:00:00.000"));
    const DayResults::Results closed = of({}, true);
    ASSERT_EQ(closed.finals.size(), 1u);
    EXPECT_EQ(closed.finals[0].status, S::skipped(SkipReason::noRunThatDay));
    EXPECT_EQ(closed.closing, DayResults::Closing{});
}

// Both rows are empty and share the one cause, so the summary has 2 failures, the explanation, and
// 2 of them due to the run. Equal counts are what later selects the message that blames the run
// for all failures.
TEST_F(DayResultsTest, AStaleRunClosesEmptyRowsAsRunFailedWithItsExplanation) {
    RunStore::beginRun(*db, today, "schedule", closingAt - std::chrono::seconds(14401));
    const DayResults::Results closed =
        Strings::scoped.withValue(UILanguage::en, [&] { return of({}, true, rows()); });
    ASSERT_EQ(closed.finals.size(), 2u);
    EXPECT_EQ(closed.finals[1].status, S::failed(FailureReason::runFailed));
    EXPECT_EQ(closed.closing, (DayResults::Closing{2, "the last run stopped before it finished", 2}));
}

// A source is a base, then "@" and its tags. The first base found is kept even when others differ,
// while the tags of all sources are joined, sorted and stripped of repeats: b@z, a@x, c@z give
// b@x,z. Empty parts are dropped, so "@@a@t" becomes a@t and "a@" becomes a, and no sources give
// empty text.
TEST_F(DayResultsTest, MergedSourceKeepsTheFirstBaseAndSortedTags) {
    const auto withSources = [&](const std::vector<std::string>& sources) {
        std::vector<RankObservation> list;
        for (const std::string& source : sources)
            list.push_back(sample(0, S::measured(1), "2024-03-05 08:00:00.000", source));
        return DayResults::mergedSource(list);
    };
    const struct {
        std::vector<std::string> sources;
        std::string expected;
    } cases[] = {
        {{"a@x", "a@y", "a"}, "a@x,y"},   {{"a", "a"}, "a"},  {{}, ""},
        {{"b@z", "a@x", "c@z"}, "b@x,z"}, {{"@@a@t"}, "a@t"}, {{"a@"}, "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withSources(c.sources), c.expected) << c.expected;
}

}  // namespace DayResultsTests
