// The Today model of an app and the daily summary's read of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Alerts/Notifier.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Measurement/Seal.h"
#include "QuorvelCore/ReadModels/Headline.h"
#include "QuorvelCore/ReadModels/ReadModels+Today.h"
#include "QuorvelCore/Strings/Headline.h"
#include "support/ReadModelRig.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using testvalues::day;

// Each test gets a fresh fixture and with it a rig of its own. The rig has to be declared before
// the app, since members are initialised in that order and the app is made through the rig.
class TodayTest : public ::testing::Test {
  protected:
    testing::ReadModelRig rig;
    TrackedApp app = rig.app(Store::appStore, "111", "Notes", true);
    Market us = Market::appStore("us", "en");
    const std::string today = "2025-03-20";
    const Instant now = testvalues::at("2025-03-20 12:00:00.000");

    // Makes the phrase and its tracking in one go. The default start lies well before today, so
    // the tracking is in force unless a test passes a later day.
    Phrase tracked(const std::string& text, const Market& market, const std::string& since = "2025-01-01") {
        Phrase made = rig.phrase(market, text);
        rig.track(app, made, since);
        return made;
    }

    // Reads the model anew on each call, so a test can add finals and call it again. The language
    // is fixed because the headline is text; expected sentences have to be built in the same
    // language.
    TodayModel model() {
        return textcases::in(
            UILanguage::en, [&] { return ReadModels::today(rig.db, app, day(today), Calendar::utc(), now); });
    }
};

TEST_F(TodayTest, AppWithoutIDFails) {
    TrackedApp unsaved = app;
    unsaved.id.reset();
    auto error = testvalues::thrown<StorageError>(
        [&] { ReadModels::today(rig.db, unsaved, day(today), Calendar::utc(), now); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), "app without id");
}

TEST_F(TodayTest, AnAppWithoutTrackingsStillShowsItsAlerts) {
    // The alert is the only thing there is to show, so a read that stopped at the empty list of
    // phrases would lose it.
    AlertStore::raise(*rig.db, Alert{std::nullopt, day(today), AlertKind::daysMissing, "", "m", now, false});
    TodayModel m = model();
    EXPECT_EQ(m.phraseCount, 0);
    EXPECT_EQ(m.countryCount, 0);
    EXPECT_EQ(m.grid, GridModel{});
    EXPECT_TRUE(m.countries.empty());
    EXPECT_TRUE(m.moves.empty());
    EXPECT_EQ(m.alerts.size(), 1u);
}

TEST_F(TodayTest, CountsTrackingsInForceAndTheirCountries) {
    Phrase usNotes = tracked("notes", us);
    tracked("notes", Market::appStore("fr", "fr"));
    tracked("memo", us);
    // Tracked only from the day after today, so four trackings give a count of three.
    tracked("later", us, "2025-03-21");
    TodayModel m = model();
    EXPECT_EQ(m.phraseCount, 3);
    EXPECT_EQ(m.countryCount, 2);
    EXPECT_EQ(m.failedYesterday, 0);
    EXPECT_EQ(m.grid.columns, (std::vector<std::string>{"us", "fr"}));
    // Rows go by the phrase's text: "notes" in us and fr shares one row and "memo" has the other.
    EXPECT_EQ(m.grid.rows.size(), 2u);
    // A tracked phrase without a final still has its cell, with an empty status; at() would throw
    // if the cell were missing.
    EXPECT_EQ(m.grid.rows[0].cells.at("us").status, std::nullopt);
    // No final before today: the headline is the first day's.
    EXPECT_EQ(m.headline, textcases::in(UILanguage::en, [&] {
                  return Headline::sentence({}, {}, Seal::state(rig.db, app, day(today), now), true,
                                            Store::appStore);
              }));
    (void)usNotes;
}

TEST_F(TodayTest, SixMovesWithThirtyDayTracesAndTheHeadlineOfAll) {
    std::vector<Phrase> phrases;
    for (int i = 0; i < 9; ++i) {
        Phrase phrase = tracked("k" + std::to_string(i), us);
        rig.observe(app, phrase, today, ObservationStatus::measured(10));
        // Nine phrases climb to 10 from 20 up to 28 a week earlier, more movers than the six rows
        // the model keeps.
        rig.observe(app, phrase, "2025-03-13", ObservationStatus::measured(20 + i));
        phrases.push_back(phrase);
    }
    // Only this one counts as failed yesterday. The next is skipped, not failed, and the third
    // failed a day too early.
    rig.observe(app, phrases[0], "2025-03-19", ObservationStatus::failed(FailureReason::offline));
    rig.observe(app, phrases[1], "2025-03-19", ObservationStatus::skipped(SkipReason::noRunThatDay));
    rig.observe(app, phrases[2], "2025-03-18", ObservationStatus::failed(FailureReason::offline));
    TodayModel m = model();
    ASSERT_EQ(m.moves.size(), 6u);
    for (const MoveRow& row : m.moves) {
        // The trace has a point for every day, with or without a final, and includes today: 29
        // days back from 2025-03-20 is 2025-02-19.
        ASSERT_EQ(row.trace.size(), 30u);
        EXPECT_EQ(row.trace.front().day, day("2025-02-19"));
        EXPECT_EQ(row.trace.back(), (SeriesPoint{day(today), ObservationStatus::measured(10)}));
    }
    EXPECT_EQ(m.failedYesterday, 1);
    // The headline is built from all nine moves over 7 days, not from the six rows shown.
    const std::vector<Move> all = Movers::top(*rig.db, app, day(today), 7);
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(m.headline, textcases::in(UILanguage::en, [&] {
                  return Headline::sentence(all, {}, m.seal, false, Store::appStore);
              }));
}

TEST_F(TodayTest, TheDailySummaryReadsCorrectionsAndOvertakesFromTheModel) {
    TrackedApp rival = rig.app(Store::appStore, "999", "Rival");
    // The competitor's id comes first, then the id of the app it is followed for.
    CompetitorStore::recordCompetitor(*rig.db, *rival.id, *app.id, day("2025-01-01"));
    Phrase notes = tracked("notes", us);
    rig.track(rival, notes, "2025-01-01");
    // The two apps swap places within the week: 4 against 9 on 2025-03-13, then 8 against 5 today.
    // That makes one overtake, holding the ranks 5 and 8.
    rig.observe(app, notes, today, ObservationStatus::measured(8));
    rig.observe(app, notes, "2025-03-13", ObservationStatus::measured(4));
    rig.observe(rival, notes, today, ObservationStatus::measured(5));
    rig.observe(rival, notes, "2025-03-13", ObservationStatus::measured(9));
    Phrase memo = tracked("Memo", us);
    rig.observe(app, memo, today, ObservationStatus::corrected("memos", 3));

    TodayModel m = model();
    ASSERT_EQ(m.overtakes.size(), 1u);
    EXPECT_EQ(m.overtakes[0], (Overtake{"Rival", "notes", "us", 5, 8, std::nullopt}));
    ASSERT_EQ(m.corrections.size(), 1u);
    EXPECT_EQ(m.corrections[0], (Correction{"Memo", "memos", {"us"}, false}));
    // The set holds the store's id given to rig.app, not the database id.
    EXPECT_EQ(m.followed, (std::set<std::string>{"999"}));

    Notifier::AppDay read = textcases::in(
        UILanguage::en, [&] { return Notifier::readDay(rig.db, app, day(today), Calendar::utc(), now); });
    EXPECT_EQ(read.headline, m.headline);
    // The summary's overtake keeps only the name, the phrase and the country; the ranks are
    // dropped.
    EXPECT_EQ(read.overtakes, (std::vector<Notifier::Overtake>{{"Rival", "notes", "us"}}));
    // Only "notes" has moved: "Memo" has a corrected final and no measured rank to compare.
    ASSERT_EQ(read.moves.size(), 1u);
}

TEST_F(TodayTest, OneEarlierFinalEndsTheFirstDay) {
    Phrase notes = tracked("notes", us);
    RunStore::beginRun(*rig.db, day(today), "manual", now);
    // A final of today alone does not end the first day; it takes one from an earlier day.
    rig.observe(app, notes, today, ObservationStatus::measured(3));
    const std::string first = model().headline;
    EXPECT_EQ(first, textcases::in(UILanguage::en, [] { return Strings::Headline::firstDay(); }));
    // The earlier final need be neither recent nor ranked: this one is 47 days old, outside the
    // 30-day traces, and found no rank.
    rig.observe(app, notes, "2025-02-01", ObservationStatus::notRanked(250));
    EXPECT_NE(model().headline, first);
}

}  // namespace
}  // namespace quorvel
