// The cells of an app's tracked phrases, the keyword-by-country grid and its rank bands.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/ReadModels/ReadModels+Grid.h"
#include "QuorvelCore/Vocabulary/ReadModels+CountryOrder.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testvalues::day;

// Gives each test its own database with one saved app and two fixed neighbouring days, so results
// do not depend on the real date.
class GridTest : public ::testing::Test {
  protected:
    // Must stay declared above app, whose initializer already calls it; members are initialized in
    // declaration order.
    testing::ReadModelRig rig;
    TrackedApp app = rig.app(Store::appStore, "111", "Notes", true);
    Market us = Market::appStore("us", "en");
    const std::string today = "2025-03-10";
    const std::string yesterday = "2025-03-09";

    // Without a concept name the text itself serves as one, so phrases land in separate concepts
    // unless a test names a shared one. Tracking starts well before both fixture days and is
    // therefore in force on them.
    Phrase tracked(const std::string& text, const Market& market, const std::string& concept_ = "") {
        Phrase phrase = rig.phraseOf(concept_.empty() ? text : concept_, market, text);
        rig.track(app, phrase, "2025-01-01");
        return phrase;
    }

    // Throws when the phrase has no cell, so a lost tracking fails the test instead of passing as
    // an empty cell.
    GridCell cellOf(const Phrase& phrase) {
        for (const ReadModels::TrackedCell& entry : ReadModels::cells(*rig.db, app, day(today)))
            if (entry.cell.phraseID == *phrase.id)
                return entry.cell;
        throw std::logic_error("no cell");
    }
};

// Kept outside the fixture because the plain BandsTest uses it too.
const auto failed = ObservationStatus::failed(FailureReason::transient);

// The order tried is today's final, a measured final of yesterday, then today's samples. A failed
// final of yesterday is used only when no sample counts.
TEST_F(GridTest, CellFallsBackFromTodaysFinalToYesterdayToTodaysSamples) {
    struct Case {
        const char* name;
        std::optional<ObservationStatus> finalToday, finalYesterday;
        // The clock, not the position in this list, decides which sample is the latest.
        std::vector<std::pair<ObservationStatus, std::string>> samples;  // status, clock
        std::optional<ObservationStatus> status;
        bool onYesterday;
        // Set only when the status comes from samples; it stays empty for a final, and also when
        // every sample failed.
        std::optional<int64_t> samplesSoFar;
    };
    // In the third case the 09:00 sample is stored first and the 07:00 one second, yet rank 3 from
    // 09:00 wins and both count, giving 2. In the sixth case the failed 08:00 sample is passed
    // over, so the skipped one from 07:00 stands and the count is 1.
    const std::vector<Case> cases = {
        {"closed day wins over samples",
         ObservationStatus::measured(4),
         ObservationStatus::measured(9),
         {{ObservationStatus::measured(2), "07:00:00.000"}},
         ObservationStatus::measured(4),
         false,
         std::nullopt},
        {"measured yesterday wins over samples",
         std::nullopt,
         ObservationStatus::measured(9),
         {{ObservationStatus::measured(2), "07:00:00.000"}, {ObservationStatus::measured(3), "08:00:00.000"}},
         ObservationStatus::measured(9),
         true,
         std::nullopt},
        {"failed yesterday gives way to the later sample",
         std::nullopt,
         failed,
         {{ObservationStatus::measured(3), "09:00:00.000"}, {ObservationStatus::measured(2), "07:00:00.000"}},
         ObservationStatus::measured(3),
         false,
         2},
        {"failed yesterday without samples", std::nullopt, failed, {}, failed, true, std::nullopt},
        {"failed samples do not count",
         std::nullopt,
         std::nullopt,
         {{failed, "07:00:00.000"}},
         std::nullopt,
         false,
         std::nullopt},
        {"a skipped sample counts",
         std::nullopt,
         std::nullopt,
         {{ObservationStatus::skipped(SkipReason::marketDisabled), "07:00:00.000"}, {failed, "08:00:00.000"}},
         ObservationStatus::skipped(SkipReason::marketDisabled),
         false,
         1},
        {"nothing known", std::nullopt, std::nullopt, {}, std::nullopt, false, std::nullopt},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each gets a phrase of its own and cannot see the
        // observations of another.
        Phrase phrase = tracked("phrase " + std::to_string(index++), us);
        if (c.finalToday)
            rig.observe(app, phrase, today, *c.finalToday);
        if (c.finalYesterday)
            rig.observe(app, phrase, yesterday, *c.finalYesterday);
        // Numbers the samples in list order, separately from their clocks. The finals above are
        // stored by leaving this argument out.
        int64_t sample = 0;
        for (const auto& [status, clock] : c.samples)
            rig.observe(app, phrase, today, status, sample++, clock);
        GridCell cell = cellOf(phrase);
        EXPECT_EQ(cell.status, c.status);
        // The cell names the day its status belongs to, and today when nothing is known.
        EXPECT_EQ(cell.day, day(c.onYesterday ? yesterday : today));
        EXPECT_EQ(cell.samplesSoFar, c.samplesSoFar);
        EXPECT_EQ(cell.phrase, phrase.text);
    }
}

TEST_F(GridTest, CellsListTrackingsInForceByPhraseIDAndReadOnlyTheApp) {
    Phrase first = tracked("notes", us);
    Phrase later = rig.phrase(us, "memo");
    rig.track(app, later, "2025-03-11");  // starts after today
    TrackedApp other = rig.app(Store::appStore, "222", "Other");
    rig.track(other, first, "2025-01-01");
    // The other app ranks first for the same phrase today. The cell must still have no status, as
    // the rank belongs to that app alone.
    rig.observe(other, first, today, ObservationStatus::measured(1));

    std::vector<ReadModels::TrackedCell> all = ReadModels::cells(*rig.db, app, day(today));
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].cell.phraseID, *first.id);
    EXPECT_EQ(all[0].cell.status, std::nullopt);
    EXPECT_EQ(all[0].row.app.id, app.id);

    // An app that was never saved has no ID to look up, and gets empty results rather than an
    // error.
    TrackedApp unsaved{std::nullopt, Store::appStore, "9", "Draft", true, std::nullopt};
    EXPECT_TRUE(ReadModels::cells(*rig.db, unsaved, day(today)).empty());
    EXPECT_EQ(ReadModels::grid(*rig.db, unsaved, day(today)), GridModel{});
}

TEST_F(GridTest, GridOrdersColumnsAndKeepsTheSmallestPhraseOfAConceptPerCountry) {
    // The German and "zz" phrases are created before the US ones, so the expected column order
    // cannot come from creation order.
    Phrase de = tracked("notizen", Market::appStore("de", "de"), "notes");
    Phrase zz = tracked("zz notes", Market::appStore("zz", "en"), "notes");
    Phrase usFirst = tracked("notes", us, "notes");
    Phrase usSecond = tracked("note app", us, "notes");
    Phrase aa = tracked("aa notes", Market::appStore("aa", "en"), "memo");
    rig.observe(app, usFirst, today, ObservationStatus::measured(3));
    // Shares concept and country with usFirst but has the larger ID, so the grid drops it and rank
    // 60 must not reach the bands either.
    rig.observe(app, usSecond, today, ObservationStatus::measured(60));
    rig.observe(app, de, today, ObservationStatus::notRanked(250));

    GridModel model = ReadModels::grid(*rig.db, app, day(today));
    EXPECT_EQ(model.columns, (std::vector<std::string>{"us", "de", "aa", "zz"}));
    ASSERT_EQ(model.rows.size(), 2u);
    EXPECT_LT(model.rows[0].conceptID, model.rows[1].conceptID);
    EXPECT_EQ(model.rows[0].concept_, "notes");
    EXPECT_EQ(model.rows[0].cells.size(), 3u);
    EXPECT_EQ(model.rows[0].cells.at("us").phraseID, *usFirst.id);
    EXPECT_EQ(model.rows[1].cells.at("aa").phraseID, *aa.id);
    // The list of cells still holds the five tracked phrases; only the grid reduces them to four.
    EXPECT_EQ(ReadModels::cells(*rig.db, app, day(today)).size(), 5u);
    (void)zz;

    // One entry per column, in column order. The US counts a single top10 for rank 3, with nothing
    // in beyond for the dropped phrase.
    std::vector<CountryBands> bands = ReadModels::countries(model);
    ASSERT_EQ(bands.size(), 4u);
    Bands usBands;
    usBands.top10 = 1;
    EXPECT_EQ(bands[0], (CountryBands{"us", usBands}));
    Bands deBands;
    deBands.absent = 1;
    EXPECT_EQ(bands[1], (CountryBands{"de", deBands}));
    Bands unmeasured;
    unmeasured.noMeasure = 1;
    // A cell without a status still counts, as noMeasure.
    EXPECT_EQ(bands[2], (CountryBands{"aa", unmeasured}));
}

TEST(BandsTest, CountsEachStatusIntoItsBand) {
    Bands bands({ObservationStatus::measured(10), ObservationStatus::measured(11),
                 ObservationStatus::measured(50), ObservationStatus::measured(51),
                 ObservationStatus::notRanked(250), ObservationStatus::corrected("x", 2),
                 ObservationStatus::suspect("canary", 3), failed,
                 ObservationStatus::skipped(SkipReason::noRunThatDay), std::nullopt});
    // The upper limits are inclusive: 10 is still top10, 11 and 50 are top50, and 51 is beyond. A
    // corrected status has its own band despite its rank of 2, while suspect, failed, skipped and
    // missing ones make up the four in noMeasure. The ten inputs are thus each counted once.
    EXPECT_EQ(bands.top10, 1);
    EXPECT_EQ(bands.top50, 2);
    EXPECT_EQ(bands.beyond, 1);
    EXPECT_EQ(bands.absent, 1);
    EXPECT_EQ(bands.corrected, 1);
    EXPECT_EQ(bands.noMeasure, 4);
}

TEST(CountryOrderTest, ListedCountriesFirstThenTheOthersByText) {
    // "us" precedes "de" because the fixed list says so, not the alphabet. The unlisted "zz" and
    // "aa" follow, sorted by their codes.
    EXPECT_EQ(ReadModels::sortedCountries(std::vector<std::string>{"de", "zz", "us", "aa"}),
              (std::vector<std::string>{"us", "de", "aa", "zz"}));
}

}  // namespace
}  // namespace quorvel
