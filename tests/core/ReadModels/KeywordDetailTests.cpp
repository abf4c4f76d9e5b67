// The keyword detail of one tracked phrase: current reading, series, best rank, weekly change,
// search results and the provenance lines.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ExperimentStore.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/ReadModels/ReadModels+Keyword.h"
#include "support/ReadModelRig.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using testvalues::day;

// One app with one phrase tracked in France, read on a fixed today so that each window and weekly
// comparison falls on known dates. Tests add their own readings through the rig and then call
// detail, which reads the database afresh each time.
class KeywordDetailTest : public ::testing::Test {
  protected:
    // The order of these members matters: they are initialised from top to bottom, and app needs
    // rig, while phrase needs rig, app and fr.
    testing::ReadModelRig rig;
    TrackedApp app = rig.app(Store::appStore, "111", "Notes", true);
    Market fr = Market::appStore("fr", "fr");
    Phrase phrase = tracked("notes", fr);
    const std::string today = "2025-03-10";

    // Tracking starts on 2025-03-01, nine days before today, so a test can place readings on
    // either side of the start.
    Phrase tracked(const std::string& text, const Market& market) {
        Phrase made = rig.phrase(market, text);
        rig.track(app, made, "2025-03-01");
        return made;
    }

    // The language is set to English and the calendar to UTC, so that the provenance texts and
    // times do not depend on the machine. The default of 30 days ends with today.
    KeywordDetailModel detail(int64_t days = 30) {
        return textcases::in(UILanguage::en, [&] {
            return ReadModels::keyword(*rig.db, app, *phrase.id, days, day(today), Calendar::utc());
        });
    }
};

// Both failures surface as the same StorageError text, which names the phrase. An app without an
// id therefore reports even an existing phrase as unknown.
TEST_F(KeywordDetailTest, UnknownPhraseAndAppWithoutIDFail) {
    auto error = testvalues::thrown<StorageError>(
        [&] { ReadModels::keyword(*rig.db, app, 999, 30, day(today), Calendar::utc()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), "unknown phrase 999");
    TrackedApp unsaved = app;
    unsaved.id.reset();
    error = testvalues::thrown<StorageError>(
        [&] { ReadModels::keyword(*rig.db, unsaved, *phrase.id, 30, day(today), Calendar::utc()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), "unknown phrase " + std::to_string(*phrase.id));
}

// The window of 30 days ends today, so index 0 is 2025-02-09 and index 11 is 2025-02-20. That
// day's reading shows although tracking began only in March; a day without a reading keeps its
// point with an empty status.
TEST_F(KeywordDetailTest, SeriesHasOnePointPerDayAndReadsFinalsBeforeTheTracking) {
    rig.observe(app, phrase, "2025-02-20", ObservationStatus::measured(5));  // before the tracking's start
    rig.observe(app, phrase, "2025-03-08", ObservationStatus::measured(3));
    rig.observe(app, phrase, "2025-03-09", ObservationStatus::measured(3));
    KeywordDetailModel model = detail(30);
    ASSERT_EQ(model.series.size(), 30u);
    EXPECT_EQ(model.series.front().day, day("2025-02-09"));
    EXPECT_EQ(model.series.back().day, day(today));
    EXPECT_EQ(model.series[11].status, ObservationStatus::measured(5));
    EXPECT_EQ(model.series[10].status, std::nullopt);
    // 5, 3, 3: the first of the two days at 3.
    EXPECT_EQ(model.best, (BestRank{3, day("2025-03-08")}));
    // A window of one day is today alone, and the readings of earlier days do not fill it.
    EXPECT_EQ(detail(1).series, (std::vector<SeriesPoint>{{day(today), std::nullopt}}));
    EXPECT_EQ(model.concept_, "notes");
}

// The corrected reading carries a 1 and must not beat the measured 3. Among equal ranks the
// earliest day wins, here March 3 over March 4.
TEST_F(KeywordDetailTest, BestRankCountsOnlyMeasuredReadings) {
    auto at = [](const std::string& on, ObservationStatus status) {
        RankObservation observation;
        observation.day = day(on);
        observation.status = std::move(status);
        return observation;
    };
    EXPECT_EQ(ReadModels::bestRank({at("2025-03-01", ObservationStatus::measured(5)),
                                    at("2025-03-02", ObservationStatus::corrected("x", 1)),
                                    at("2025-03-03", ObservationStatus::measured(3)),
                                    at("2025-03-04", ObservationStatus::measured(3))}),
              (BestRank{3, day("2025-03-03")}));
    // Without a single measured reading there is no best rank, whatever number the status carries.
    EXPECT_EQ(ReadModels::bestRank({at("2025-03-01", ObservationStatus::suspect("canary", 1))}),
              std::nullopt);
}

// The calls to observe with a number after the status save single samples of the day; those
// without it save the day's final.
TEST_F(KeywordDetailTest, CurrentReadingPrefersTodaysFinalThenYesterdaysThenTheProvisionalSample) {
    // Measured for the first time today by two usable samples.
    rig.observe(app, phrase, today, ObservationStatus::measured(9), 0, "08:00:00.000", 1);
    rig.observe(app, phrase, today, ObservationStatus::measured(7), 1, "09:41:00.000", 1);
    // The latest sample is a failure: it must neither replace the 7 as the current reading nor be
    // counted.
    rig.observe(app, phrase, today, ObservationStatus::failed(FailureReason::offline), 2, "10:00:00.000", 1);
    KeywordDetailModel model = detail();
    // The later of the two usable samples is shown, not the better or the first one. The count of
    // 2 leaves out the failure and returns in the provenance line as "search 2 of 3".
    EXPECT_EQ(model.current, ObservationStatus::measured(7));
    EXPECT_EQ(model.currentDay, day(today));
    EXPECT_EQ(model.currentSamplesSoFar, 2);
    ASSERT_TRUE(model.provenance);
    EXPECT_EQ(model.provenance->lines.at(0),
              "App Store app search (iPhone, France) · search 2 of 3 at 09:41, provisional");

    // A failed final of yesterday stays the current reading even with usable samples today.
    rig.observe(app, phrase, "2025-03-09", ObservationStatus::failed(FailureReason::offline));
    model = detail();
    EXPECT_EQ(model.current, ObservationStatus::failed(FailureReason::offline));
    EXPECT_EQ(model.currentDay, day("2025-03-09"));
    // The count of samples belongs to a provisional reading only, so it is empty once a final is
    // the current one.
    EXPECT_EQ(model.currentSamplesSoFar, std::nullopt);
}

// With a failed sample alone there is nothing to stand on: the failure is not shown as the current
// reading, unlike a failed final.
TEST_F(KeywordDetailTest, NoUsableReadingGivesNoCurrentAndNoProvenance) {
    rig.observe(app, phrase, today, ObservationStatus::failed(FailureReason::offline), 0);
    KeywordDetailModel model = detail();
    EXPECT_EQ(model.current, std::nullopt);
    EXPECT_EQ(model.provenance, std::nullopt);
}

// The change is the base rank minus the latest, so a climb is positive: from 9 to 5 gives 4, from
// 5 to 9 gives -4.
TEST_F(KeywordDetailTest, WeeklyDeltaIsZeroWithinTheSpreadAndNeedsMeasuredReadings) {
    struct Case {
        ObservationStatus latest, base;
        std::optional<int64_t> delta;
    };
    // In the second case the ranges 4 to 6 and 6 to 7 meet at 6, so the step from 6 to 5 counts as
    // noise and gives 0 rather than 1. A reading that is not ranked gives no change at all, which
    // is different from 0.
    const std::vector<Case> cases = {
        {ObservationStatus::measured(5), ObservationStatus::measured(9), 4},
        {ObservationStatus::measured(5, 4, 6), ObservationStatus::measured(6, 6, 7), 0},
        {ObservationStatus::measured(9), ObservationStatus::measured(5), -4},
        {ObservationStatus::notRanked(250), ObservationStatus::measured(5), std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets its own database, so that no reading of an earlier case is left on the
        // same two days. App and phrase are made in it too, as their ids belong to that database.
        testing::ReadModelRig local;
        TrackedApp mine = local.app(Store::appStore, "1", "A", true);
        Phrase p = local.phrase(fr, "x");
        local.observe(mine, p, today, c.latest);
        // Exactly seven days before today; the history opened below starts early enough to hold
        // both readings.
        local.observe(mine, p, "2025-03-03", c.base);
        History history(*local.db, *mine.id, day("2025-02-16"), day(today));
        EXPECT_EQ(ReadModels::weeklyDelta(history, *p.id, day(today)), c.delta);
    }
}

// The base is looked for seven days before the current reading, not before today: the reading of
// March 9 is compared with March 2. At first only the other phrase has a reading there, and its 40
// must not be borrowed. With the phrase's own 9 the change is 9 - 3 = 6.
TEST_F(KeywordDetailTest, TheWeeklyChangeIsThePhrasesOwn) {
    Phrase other = tracked("memo", fr);
    rig.observe(app, phrase, "2025-03-09", ObservationStatus::measured(3));
    rig.observe(app, other, "2025-03-02", ObservationStatus::measured(40));
    EXPECT_EQ(detail().delta7, std::nullopt);
    rig.observe(app, phrase, "2025-03-02", ObservationStatus::measured(9));
    EXPECT_EQ(detail().delta7, 6);
}

// Today has no list, so yesterday's is shown and compared with the one a week before it, March 2.
// App 111 goes from fourth to first, up 3; "a" goes from first to second, down 1; "d" was not in
// the older list and is new.
TEST_F(KeywordDetailTest, SearchResultsMoveAgainstAWeekBeforeAndFallBackToYesterday) {
    rig.results(phrase, "2025-03-09", {"111", "a", "b", "c", "d"});
    rig.results(phrase, "2025-03-02", {"a", "b", "c", "111"});
    StoreAppStore::saveStoreApps(
        *rig.db, {StoreApp{Store::appStore, "d", "fr", "Dee", AppFace{std::nullopt, 4.5, 10}, {}}});
    // The list of March 9 is saved again, now with names, and still has five rows afterwards. "d"
    // is left without a name so that its row has to take "Dee" from the stored app, the only one
    // saved; the other rows therefore have no face.
    ObservationStore::saveSerp(*rig.db, day("2025-03-09"), *phrase.id,
                               {{"111", "", std::nullopt},
                                {"a", "A", std::nullopt},
                                {"b", "B", std::nullopt},
                                {"c", "C", std::nullopt},
                                {"d", "", std::nullopt}});
    std::vector<SerpRow> rows = ReadModels::serp(*rig.db, app, *phrase.id, "fr", day(today));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].movement, Movement::up(3));
    EXPECT_TRUE(rows[0].isMine);
    EXPECT_EQ(rows[1].movement, Movement::down(1));
    EXPECT_EQ(rows[4].movement, Movement::isNew());
    EXPECT_EQ(rows[4].entry.name, "Dee");
    EXPECT_EQ(rows[4].face, (AppFace{std::nullopt, 4.5, 10}));
    EXPECT_EQ(rows[1].face, std::nullopt);

    // An empty older list says nothing about who was there, so the movement becomes unknown
    // instead of marking each app as new.
    ObservationStore::saveSerp(*rig.db, day("2025-03-02"), *phrase.id, {});
    rows = ReadModels::serp(*rig.db, app, *phrase.id, "fr", day(today));
    EXPECT_EQ(rows[0].movement, Movement::unknown());
    // Neither March 20 nor the day before has a list, and older ones are not reached for.
    EXPECT_TRUE(ReadModels::serp(*rig.db, app, *phrase.id, "fr", day("2025-03-20")).empty());
}

// Each case gives a hand-made reading to the provenance and compares all lines in order, so a line
// too many fails as well as a missing one.
TEST_F(KeywordDetailTest, ProvenanceLines) {
    struct Case {
        const char* name;
        Market market;
        ObservationStatus status;
        std::string source;
        std::optional<int64_t> totalCount;
        std::vector<std::string> lines;
    };
    const Market ipad = Market::on(Store::iPad, "fr", "fr");
    const Market play = Market::googlePlay("fr", "fr");
    // The servers are what stands between the first @ and the next one or the end:
    // "x-network@s1@s2" names s1 only. Without a total count the "results read" part is left out.
    // A range whose end passes the cap reads "more than 250" instead of 300.
    const std::vector<Case> cases = {
        {"final with servers and a range",
         fr,
         ObservationStatus::measured(4, 3, 7),
         "appstore-native@a1,b2",
         250,
         {"App Store app search (iPhone, France) · 250 results read · 3 searches at 09:41",
          "Apple servers: a1, b2 · rank from 3 to 7 depending on the search",
          "No check against apps.apple.com that day",
          "Check passed: your app comes up in the top 3 when its name is searched ✓"}},
        {"range without servers, beyond the cap",
         fr,
         ObservationStatus::measured(4, 3, 300),
         "appstore-native",
         std::nullopt,
         {"App Store app search (iPhone, France) · 3 searches at 09:41",
          "Rank from 3 to more than 250 depending on the search", "No check against apps.apple.com that day",
          "Check passed: your app comes up in the top 3 when its name is searched ✓"}},
        {"servers between two @ only; from the network",
         fr,
         ObservationStatus::measured(4),
         "x-network@s1@s2",
         std::nullopt,
         {"App Store app search (iPhone, France) · 3 searches at 09:41",
          "Measured by another Keldra user's PC on the same search: yours didn't measure that day.",
          "Apple server: s1", "No check against apps.apple.com that day",
          "Check passed: your app comes up in the top 3 when its name is searched ✓"}},
        {"an iPad reading has no cross-check line",
         ipad,
         ObservationStatus::measured(4),
         "@only",
         std::nullopt,
         {"App Store app search (iPhone, France) · 3 searches at 09:41"}},
        {"Google Play from the backup",
         play,
         ObservationStatus::notRanked(30),
         "play-backup",
         30,
         {"Google Play search (web, France) · 30 results read · 3 searches at 09:41",
          "Measured by Keldra's server: your PC didn't measure that day."}},
    };
    // These checks feed the last lines. The crosscheck without a result gives "No check against
    // apps.apple.com that day", and the passed check under name:111 gives the "Check passed" line.
    // The iPad's crosscheck is stored as passed to show that its reading has no such line even
    // then.
    CanaryStore::recordCanary(*rig.db,
                              CanaryRecord{day(today), "ios:fr", "crosscheck", std::nullopt, "", {}});
    CanaryStore::recordCanary(*rig.db, CanaryRecord{day(today), "ios:fr", "name:111", true, "", {}});
    CanaryStore::recordCanary(*rig.db, CanaryRecord{day(today), "ipad:fr", "crosscheck", true, "", {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reading is not saved; only the checks come from the database.
        RankObservation reading;
        reading.day = day(today);
        reading.status = c.status;
        reading.samples = 3;
        reading.totalCount = c.totalCount;
        reading.measuredAt = testvalues::at(today + " 09:41:00.000");
        reading.source = c.source;
        Provenance lines = textcases::in(UILanguage::en, [&] {
            return ReadModels::provenance(reading, c.market, *rig.db, Calendar::utc(), std::nullopt);
        });
        EXPECT_EQ(lines.lines, c.lines);
    }
}

// The change concerns the whole French listing, under which two phrases are tracked, but the page
// of one phrase keeps that phrase alone.
TEST_F(KeywordDetailTest, ExperimentOfThePhrasesCountryIsNarrowedToThePhrase) {
    ChangeEvent change = rig.event(app, "fr", ListingField::subtitle, "old", "new", "2025-03-05");
    ExperimentStore::save(
        *rig.db, Experiment{std::nullopt, *change.id, *app.id, "fr", day("2025-03-05"), day("2025-04-02")});
    // Tracked only so that the experiment has a second phrase to leave out.
    Phrase other = tracked("memo", fr);
    (void)other;
    KeywordDetailModel model = detail();
    ASSERT_TRUE(model.experiment);
    ASSERT_EQ(model.experiment->phrases.size(), 1u);
    EXPECT_EQ(model.experiment->phrases[0].phraseID, *phrase.id);
    EXPECT_EQ(model.changes.size(), 1u);
}

// The change of March 5 splits the readings: before it (10 + 20) / 2 = 15, after it the single 6.
// Days without a reading do not weigh on the averages.
TEST_F(KeywordDetailTest, TheExperimentAveragesThePhrasesOwnFinalsAlone) {
    ChangeEvent change = rig.event(app, "fr", ListingField::subtitle, "old", "new", "2025-03-05");
    ExperimentStore::save(
        *rig.db, Experiment{std::nullopt, *change.id, *app.id, "fr", day("2025-03-05"), day("2025-04-02")});
    rig.observe(app, phrase, "2025-03-02", ObservationStatus::measured(10));
    rig.observe(app, phrase, "2025-03-04", ObservationStatus::measured(20));
    rig.observe(app, phrase, "2025-03-09", ObservationStatus::measured(6));
    // Another keyword's final in the window that does not read: the page does not stand on it.
    const Phrase other = tracked("memo", fr);
    rig.observe(app, other, "2025-03-03", ObservationStatus::measured(4));
    // Written straight into the table, since the status type offers no way to save a kind that
    // cannot be read back.
    rig.sql("UPDATE observation SET status_kind = 'garbled' WHERE phrase_id = " + std::to_string(*other.id) +
            ";");
    KeywordDetailModel model = detail();
    ASSERT_TRUE(model.experiment);
    ASSERT_EQ(model.experiment->phrases.size(), 1u);
    EXPECT_EQ(model.experiment->phrases[0].before, 15.0);
    EXPECT_EQ(model.experiment->phrases[0].after, 6.0);
}

}  // namespace
}  // namespace quorvel
