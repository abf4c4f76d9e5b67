/*
 * Checks how backup results turn into rank observations, using an in-memory database with two apps
 * tracked for one phrase. The function samples() makes the observations of one day, write() stores
 * them under a run row, and writeHistory() stores them with a combined day value and no run. The
 * day tracking began divides the work: write() fills days from then on, writeHistory() the days
 * before. The second fixture therefore begins tracking later than the first.
 */
#include "QuorvelCore/Backups/BackupImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::at;
using testvalues::day;

TEST(BackupSource, LabelsAndTheirRecognition) {
    EXPECT_EQ(BackupImport::source(Store::appStore, std::nullopt), "appstore-native-backup");
    EXPECT_EQ(BackupImport::source(Store::appStore, "backup"), "appstore-native-backup");
    // Only the exact origin "network" gives a network label. Anything else, including "Network"
    // and no origin, falls back to the backup label.
    EXPECT_EQ(BackupImport::source(Store::googlePlay, "network"), "play-web-network");
    EXPECT_EQ(BackupImport::source(Store::googlePlay, "Network"), "play-web-backup");

    struct Case {
        const char* source;
        bool backup;
        bool network;
    };
    // Leading "@" signs are skipped, and only the part before the next one is judged by its
    // ending. "@@play-web-network@x" is thus read as "play-web-network" and matches, while
    // "appstore-native@backup" is read as "appstore-native" and doesn't. A network label also
    // counts as a backup.
    const std::vector<Case> cases = {
        {"appstore-native-backup", true, false},
        {"play-web-network", true, true},
        {"appstore-native-backup@web", true, false},
        {"@@play-web-network@x", true, true},
        {"appstore-native@backup", false, false},
        {"appstore-native@x-network", false, false},
        {"appstore-native", false, false},
        {"", false, false},
        {"@", false, false},
        {"@@", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackupImport::isBackup(c.source), c.backup) << c.source;
        EXPECT_EQ(BackupImport::isNetwork(c.source), c.network) << c.source;
    }
}

class BackupImportTest : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    const Calendar utc = Calendar::utc();
    int64_t first = 0;   // store id "111"
    int64_t second = 0;  // store id "222"
    int64_t phrase = 0;

    // Goes through track() so that a derived fixture can begin on another day without repeating
    // the setup.
    void SetUp() override { track(day("2024-05-01")); }

    // The apps and the phrase must be stored first, because tracking links them by the ids the
    // database gives out.
    void track(Day since) {
        first = app("111");
        second = app("222");
        const int64_t conceptID = *db->addConcept("photo").id;
        phrase = *db->addPhrase(conceptID, Market::appStore("us", "en"), "photo").id;
        db->track(first, phrase, since);
        db->track(second, phrase, since);
    }

    int64_t app(const std::string& storeID) {
        TrackedApp tracked;
        tracked.store = Store::appStore;
        tracked.storeID = storeID;
        tracked.name = "App " + storeID;
        return *db->upsert(tracked).id;
    }

    // Store, term, country and language equal those of the tracked phrase, so a result matches
    // unless a test changes one of them. The stamp is in UTC.
    static BackupResult result(const std::string& stamp, int64_t sample, std::vector<std::string> ids) {
        BackupResult r;
        r.store = "appStore";
        r.term = "photo";
        r.country = "us";
        r.language = "en";
        r.measuredAt = at(stamp);
        r.sample = sample;
        r.ids = std::move(ids);
        r.total = 900;
        return r;
    }

    std::vector<RankObservation> stored(Day d, int64_t appID) const {
        std::vector<RankObservation> found;
        for (const RankObservation& o : ObservationStore::observations(*db, d)) {
            if (o.appID == appID)
                found.push_back(o);
        }
        // Sorting by sample makes the positions in the tests dependable. The combined value, whose
        // sample is RankObservation::final, sorts before sample 0 and so comes first.
        std::sort(found.begin(), found.end(),
                  [](const RankObservation& a, const RankObservation& b) { return a.sample < b.sample; });
        return found;
    }
};

TEST_F(BackupImportTest, SamplesBelongToTheLocalDayAndRankEachAppByItsOwnID) {
    const Calendar newYork{"America/New_York"};
    // 23:30 on 3 May in New York is already 4 May in UTC.
    BackupResult late = result("2024-05-04 03:30:00.000", 1, {"222", "999", "111"});
    late.origin = "network";
    const std::vector<TrackingRow> rows = db->trackings();

    EXPECT_TRUE(BackupImport::samples({late}, day("2024-05-04"), rows, newYork, std::nullopt).empty());
    // A rank is the position in the full list of ids, counted from one. The untracked "999" still
    // takes second place, so "222" is first and "111" third.
    const std::vector<RankObservation> made =
        BackupImport::samples({late}, day("2024-05-03"), rows, newYork, 7);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].appID, first);
    EXPECT_EQ(made[0].status, ObservationStatus::measured(3));
    EXPECT_EQ(made[1].appID, second);
    EXPECT_EQ(made[1].status, ObservationStatus::measured(1));
    for (const RankObservation& o : made) {
        EXPECT_EQ(o.day, day("2024-05-03"));
        EXPECT_EQ(o.phraseID, phrase);
        EXPECT_EQ(o.sample, 1);
        EXPECT_EQ(o.totalCount, 900);
        // The number of samples belongs to a combined value; a single reading leaves it empty.
        EXPECT_FALSE(o.samples);
        EXPECT_EQ(o.measuredAt, late.measuredAt);
        EXPECT_EQ(o.source, "appstore-native-network");
        EXPECT_EQ(o.runID, 7);
    }
}

TEST_F(BackupImportTest, CorrectionsAndMalformedOrUnmatchedResults) {
    const std::vector<TrackingRow> rows = db->trackings();
    BackupResult corrected = result("2024-05-02 09:00:00.000", 0, {"111"});
    corrected.corrected = "photos";
    const std::vector<RankObservation> made =
        BackupImport::samples({corrected}, day("2024-05-02"), rows, utc, std::nullopt);
    ASSERT_EQ(made.size(), 2u);
    // The correction is kept for both apps. "111" has rank 1 on the corrected page, and "222",
    // which isn't on it, is stored as corrected without a rank, not as unranked.
    EXPECT_EQ(made[0].status, ObservationStatus::corrected("photos", 1));
    EXPECT_EQ(made[1].status, ObservationStatus::corrected("photos", std::nullopt));

    std::vector<std::string> tooMany;
    for (int i = 0; i < 251; ++i)
        tooMany.push_back(std::to_string(1000 + i));
    BackupResult otherCountry = result("2024-05-02 09:00:00.000", 0, {"111"});
    otherCountry.country = "fr";
    BackupResult otherStore = result("2024-05-02 09:00:00.000", 0, {"111"});
    otherStore.store = "googlePlay";
    // The first three are malformed: a sample out of range, 251 ids and a repeated id. The other
    // two are well formed but belong to no tracked row. All are dropped without an error.
    const std::vector<BackupResult> skipped = {
        result("2024-05-02 09:00:00.000", 3, {"111"}),
        result("2024-05-02 09:00:00.000", 0, tooMany),
        result("2024-05-02 09:00:00.000", 0, {"111", "111"}),
        otherCountry,
        otherStore,
    };
    EXPECT_TRUE(BackupImport::samples(skipped, day("2024-05-02"), rows, utc, std::nullopt).empty());
}

TEST_F(BackupImportTest, WriteMakesOneServerRunPerDayAndNothingTwice) {
    const std::vector<BackupResult> results = {
        result("2024-05-02 15:00:00.000", 1, {"111"}), result("2024-05-02 09:00:00.000", 0, {"222", "111"}),
        result("2024-05-04 09:00:00.000", 0, {"111"}),  // not a day asked for
    };
    const std::vector<TrackingRow> rows = db->trackings();
    // Four rows come from two results times two apps: "222" gets one for the 15:00 page as well,
    // though it isn't listed there. The result of 4 May is left out because that day wasn't asked
    // for.
    EXPECT_EQ(BackupImport::write(results, {day("2024-05-02"), day("2024-05-03")}, rows, *db, utc), 4);

    const std::vector<RunRecord> runs = RunStore::runs(*db, day("2024-05-02"));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].trigger, "server");
    // The run spans the earliest and the latest measurement, whatever order the results arrive in;
    // here the 15:00 one is listed first.
    EXPECT_EQ(runs[0].startedAt, at("2024-05-02 09:00:00.000"));
    EXPECT_EQ(runs[0].endedAt, at("2024-05-02 15:00:00.000"));
    RunReport zero;
    zero.day = day("2024-05-02");
    // Nothing was measured by this run itself, so its report has only the day filled in.
    EXPECT_EQ(runs[0].report, zero);
    EXPECT_TRUE(RunStore::runs(*db, day("2024-05-03")).empty());
    EXPECT_TRUE(ObservationStore::observations(*db, day("2024-05-04")).empty());

    const std::vector<RankObservation> mine = stored(day("2024-05-02"), first);
    // One row for each sample and no combined value: write() leaves that out, unlike
    // writeHistory().
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].status, ObservationStatus::measured(2));
    EXPECT_EQ(mine[1].status, ObservationStatus::measured(1));
    EXPECT_EQ(mine[0].runID, runs[0].id);
    EXPECT_EQ(mine[0].source, "appstore-native-backup");

    // Everything is stored already: no second run row.
    EXPECT_EQ(BackupImport::write(results, {day("2024-05-02")}, rows, *db, utc), 0);
    EXPECT_EQ(RunStore::runs(*db, day("2024-05-02")).size(), 1u);
}

TEST_F(BackupImportTest, WriteIgnoresRowsTrackedOnlyAfterTheDay) {
    const std::vector<BackupResult> results = {result("2024-04-30 09:00:00.000", 0, {"111"})};
    // Tracking begins on 1 May, so 30 April has no row to fill, and no run is stored for it
    // either.
    EXPECT_EQ(BackupImport::write(results, {day("2024-04-30")}, db->trackings(), *db, utc), 0);
    EXPECT_TRUE(RunStore::runs(*db, day("2024-04-30")).empty());
}

// Begins tracking on 10 May, which puts the results of 5 May in the stretch that writeHistory()
// fills.
class BackupHistoryTest : public BackupImportTest {
  protected:
    void SetUp() override { track(day("2024-05-10")); }
};

TEST_F(BackupHistoryTest, SamplesAndTheirCombinedDayResult) {
    const std::vector<BackupResult> results = {
        result("2024-05-05 08:00:00.000", 0, {"9", "8", "7", "111"}),
        result("2024-05-05 16:00:00.000", 2, {"9", "8", "7", "6", "1", "111"}),
        result("2024-05-05 12:00:00.000", 1, {"9", "8", "7", "6", "111"}),
        result("2024-05-10 08:00:00.000", 0, {"111"}),  // tracking began that day
    };
    // Counts pairs of app and phrase for a day, not stored rows: two here, although each pair gets
    // three samples and a combined value.
    EXPECT_EQ(BackupImport::writeHistory(results, db->trackings(), *db, utc), 2);

    const std::vector<RankObservation> mine = stored(day("2024-05-05"), first);
    ASSERT_EQ(mine.size(), 4u);
    const RankObservation& final = mine[0];
    EXPECT_EQ(final.sample, RankObservation::final);
    // The three pages rank the app 4, 6 and 5, which combine to 5 with a range from 4 to 6. The
    // combined row takes the time of the latest sample, not of the last one in the list.
    EXPECT_EQ(final.status, ObservationStatus::measured(5, 4, 6));
    EXPECT_EQ(final.samples, 3);
    EXPECT_EQ(final.measuredAt, at("2024-05-05 16:00:00.000"));
    EXPECT_EQ(final.totalCount, 900);
    EXPECT_EQ(final.source, "appstore-native-backup");
    EXPECT_FALSE(final.runID);
    EXPECT_FALSE(mine[1].runID);

    // The other app is on none of the pages: only absent readings.
    const std::vector<RankObservation> theirs = stored(day("2024-05-05"), second);
    ASSERT_EQ(theirs.size(), 4u);
    EXPECT_EQ(theirs[0].status, ObservationStatus::notRanked(250));

    EXPECT_TRUE(ObservationStore::observations(*db, day("2024-05-10")).empty());
    EXPECT_TRUE(RunStore::runs(*db, day("2024-05-05")).empty());
}

TEST_F(BackupHistoryTest, APairWithAFinalValueGetsNothingMore) {
    // A final value already stored for this pair. The backup page lists only "222", so without the
    // check this app would gain an absent reading beside its own rank of 1.
    const RankObservation own =
        quorvel::testing::observationOf(day("2024-05-05"), first, phrase, RankObservation::final,
                                        ObservationStatus::measured(1), at("2024-05-05 20:00:00.000"));
    ObservationStore::record(*db, own);

    const std::vector<BackupResult> results = {result("2024-05-05 08:00:00.000", 0, {"222"})};
    EXPECT_EQ(BackupImport::writeHistory(results, db->trackings(), *db, utc), 1);
    EXPECT_EQ(stored(day("2024-05-05"), first), std::vector<RankObservation>{own});
    const std::vector<RankObservation> theirs = stored(day("2024-05-05"), second);
    ASSERT_EQ(theirs.size(), 2u);
    // A single sample still gets a combined row, with the rank as both ends of its range.
    EXPECT_EQ(theirs[0].status, ObservationStatus::measured(1, 1, 1));
    EXPECT_EQ(theirs[0].samples, 1);

    // Done already: nothing is written twice.
    EXPECT_EQ(BackupImport::writeHistory(results, db->trackings(), *db, utc), 0);
}

}  // namespace
}  // namespace quorvel
