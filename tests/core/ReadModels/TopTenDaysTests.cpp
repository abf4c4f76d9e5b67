// The 90-day top-10 record of an app: tallies, chart points with their gaps, flags of listing
// changes, and the average-position figure with its note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/TodayReadStore.h"
#include "QuorvelCore/ReadModels/TopTenDays.h"
#include "support/ReadModelRig.h"
#include "support/TextCases.h"

namespace quorvel {
namespace {

using testvalues::day;

// The fixture fixes one tracked app, two storefronts and one "today", so that the dates in the
// tests can be counted against 2025-03-20. Tests first write phrases, observations and events
// through the rig and only then build the record with read().
class TopTenDaysTest : public ::testing::Test {
  protected:
    // Declared before app because members are initialised in declaration order and app is created
    // through the rig.
    testing::ReadModelRig rig;
    TrackedApp app = rig.app(Store::appStore, "111", "Notes", true);
    Market us = Market::appStore("us", "en");
    Market fr = Market::appStore("fr", "fr");
    const std::string today = "2025-03-20";

    // Creates the phrase and tracks it from 2025-01-01, early enough for nearly all the readings
    // below. A phrase made with rig.phrase alone stays untracked.
    Phrase tracked(const std::string& text, const Market& market) {
        Phrase made = rig.phrase(market, text);
        rig.track(app, made, "2025-01-01");
        return made;
    }

    // Builds a new record from the database at each call. A TopTenDays kept from an earlier call
    // does not show rows written since, so tests call this again after adding an observation.
    TopTenDays read() { return TopTenDays::read(*rig.db, app, day(today)); }
};

// The two entry points treat an app without an id differently: read throws, while changesOf
// returns an empty list.
TEST_F(TopTenDaysTest, AppWithoutIDFails) {
    TrackedApp unsaved = app;
    unsaved.id.reset();
    EXPECT_TRUE(testvalues::thrown<StorageError>([&] { TopTenDays::read(*rig.db, unsaved, day(today)); }));
    EXPECT_TRUE(TopTenDays::changesOf(*rig.db, unsaved, {}, day(today), day(today)).empty());
}

TEST_F(TopTenDaysTest, TalliesCountPerCountryAndTodayBorrowsYesterday) {
    Phrase a = tracked("a", us), b = tracked("b", us), c = tracked("c", fr), d = tracked("d", fr);
    Phrase gone = rig.phrase(us, "gone");  // not tracked: never counts
    rig.observe(app, gone, today, ObservationStatus::measured(1));
    rig.observe(app, a, today, ObservationStatus::measured(2));
    // Phrase b has no reading today, so its rank 8 from yesterday enters today's tally, even
    // though phrase a was already read in the same country.
    rig.observe(app, b, "2025-03-19", ObservationStatus::measured(8));
    rig.observe(app, c, today, ObservationStatus::corrected("x", 1));
    rig.observe(app, d, "2025-03-18", ObservationStatus::measured(4));  // neither today nor yesterday
    rig.observe(app, a, "2025-03-15", ObservationStatus::failed(FailureReason::offline));
    TopTenDays days = read();
    // Ranks 2 and 8 are both within the top ten (2), only rank 2 meets the stricter count (1), two
    // phrases are ranked (2), and their ranks sum to 10. The last two figures count the readings
    // and those that did not fail. The untracked phrase at rank 1 would have made the sum 11.
    EXPECT_EQ(days.tallies.at(day(today)).at("us"), (DayTally{2, 1, 2, 10, 2, 2}));
    // The corrected reading adds to the last two figures only. Phrase d, last read two days ago,
    // is too old to be borrowed and adds nothing.
    EXPECT_EQ(days.tallies.at(day(today)).at("fr"), (DayTally{0, 0, 0, 0, 1, 1}));
    // A failed reading counts in the fifth figure but not in the sixth.
    EXPECT_EQ(days.tallies.at(day("2025-03-15")).at("us"), (DayTally{0, 0, 0, 0, 1, 0}));
    // The failure on the 15th does not start the measuring; the rank read on the 18th does.
    EXPECT_EQ(days.firstMeasured, day("2025-03-18"));
    EXPECT_FALSE(days.measuredBefore);

    // Six points ending today run from the 15th to the 20th, so index 3 is the 18th and index 5 is
    // today. Without a country, the us and fr tallies are added together.
    std::vector<DayPoint> points = days.points(6, std::nullopt);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_EQ(points[0],
              (DayPoint{day("2025-03-15"), std::nullopt, std::nullopt, false}));  // before measuring
    EXPECT_EQ(points[3], (DayPoint{day("2025-03-18"), 1, 0, false}));
    EXPECT_EQ(points[5], (DayPoint{day(today), 2, 1, false}));
    // The 19th has a us reading but none in fr, so with the fr filter it is a gap. It comes after
    // the first measured day, unlike the 15th above.
    EXPECT_EQ(days.points(3, std::string("fr"))[1],
              (DayPoint{day("2025-03-19"), std::nullopt, std::nullopt, true}));
}

// A rank past any store's list, written by hand, is a damaged row: summed with the others it would
// overflow the day's tally.
TEST_F(TopTenDaysTest, ARankPastAnyListIsADamagedRow) {
    Phrase a = tracked("a", us), b = tracked("b", us);
    rig.observe(app, a, today, ObservationStatus::measured(5));
    // This is the largest signed 64-bit value: adding the 5 of the other phrase would already pass
    // the range.
    rig.observe(app, b, today, ObservationStatus::measured(9223372036854775807));
    EXPECT_TRUE(testvalues::thrown<StorageError>([&] { read(); }));
    std::vector<TodayReadStore::FinalMark> marks;
    // The store's own walk over the marks rejects the row too, so callers that bypass TopTenDays
    // get the same error.
    EXPECT_TRUE(testvalues::thrown<StorageError>([&] {
        TodayReadStore::forEachFinalMark(
            *rig.db, *app.id, {day(today)},
            [&](const TodayReadStore::FinalMark& mark) { marks.push_back(mark); });
    }));
}

// Yesterday's reading fills in for a country that has no reading of its own today, and only once
// today has any reading at all.
TEST_F(TopTenDaysTest, TodayBorrowsYesterdayInACountryItHasNotReadYet) {
    Phrase a = tracked("a", us), c = tracked("c", fr);
    rig.observe(app, c, "2025-03-19", ObservationStatus::measured(5));
    // Yesterday's reading alone does not create an entry for today. This has to be checked before
    // the next observation is written, because that one opens today.
    EXPECT_FALSE(read().tallies.contains(day(today)));
    rig.observe(app, a, today, ObservationStatus::notRanked(250));
    TopTenDays days = read();
    EXPECT_EQ(days.tallies.at(day(today)).at("fr"), (DayTally{1, 0, 1, 5, 1, 1}));
    EXPECT_EQ(days.tallies.at(day(today)).at("us"), (DayTally{0, 0, 0, 0, 1, 1}));
    // Borrowing only goes forward: yesterday keeps its single fr entry and gets nothing from
    // today's us reading.
    EXPECT_EQ(days.tallies.at(day("2025-03-19")).size(), 1u);
}

TEST_F(TopTenDaysTest, TodaysGapAndMeasuringBefore) {
    Phrase a = tracked("a", us);
    // This reading is 109 days before today, outside the 90-day window, so it can only show up
    // through measuredBefore.
    rig.observe(app, a, "2024-12-01", ObservationStatus::measured(3));
    rig.observe(app, a, "2025-03-19", ObservationStatus::measured(3));
    TopTenDays days = read();
    EXPECT_TRUE(days.measuredBefore);
    EXPECT_EQ(days.points(1, std::nullopt)[0].gap, false);  // today still waits for its measurement
    // The first of five points is the 16th, before the window's only reading on the 19th. It is
    // still a gap because measuring had begun before the window.
    EXPECT_EQ(days.points(5, std::nullopt)[0].gap, true);
    // A failed attempt ends the wait: today becomes a gap, and yesterday's rank 3 does not stand
    // in for the failure.
    rig.observe(app, a, today, ObservationStatus::failed(FailureReason::offline));
    EXPECT_EQ(read().points(1, std::nullopt)[0].gap, true);
}

// Changes are grouped by app and day. The own app's three events of 10 March become one flag over
// two fields and two countries, and each competitor gets its own flag. The promotional text and
// keywords events raise none, and the one from 2024 lies outside the window.
TEST_F(TopTenDaysTest, FlagsOfOwnAndCompetitorChanges) {
    TrackedApp rival = rig.app(Store::appStore, "999", "Rival: Notes");
    TrackedApp other = rig.app(Store::appStore, "888", "Another");
    CompetitorStore::recordCompetitor(*rig.db, *rival.id, *app.id, day("2025-01-01"));
    CompetitorStore::recordCompetitor(*rig.db, *other.id, *app.id, day("2025-01-01"));
    rig.event(app, "us", ListingField::subtitle, "a", "b", "2025-03-10");
    rig.event(app, "fr", ListingField::subtitle, "a", "b", "2025-03-10");
    rig.event(app, "us", ListingField::name, "a", "b", "2025-03-10");
    rig.event(app, "us", ListingField::promotionalText, "a", "b", "2025-03-11");
    rig.event(rival, "us", ListingField::name, "a", "b", "2025-03-10");
    rig.event(other, "us", ListingField::subtitle, "a", "b", "2025-03-10");
    rig.event(rival, "us", ListingField::keywords, "a", "b", "2025-03-12");
    rig.event(rival, "us", ListingField::name, "a", "b", "2024-01-01");
    TopTenDays days = textcases::in(UILanguage::en, [&] { return read(); });
    // Own flag first, then Another before Rival, although Rival was recorded first.
    ASSERT_EQ(days.changes.size(), 3u);
    EXPECT_TRUE(days.changes[0].isYours());
    // Name comes before subtitle although the subtitle event was written first, so the order is
    // not that of insertion.
    EXPECT_EQ(days.changes[0].fields,
              (std::vector<ListingField>{ListingField::name, ListingField::subtitle}));
    EXPECT_EQ(days.changes[0].countries, (std::vector<std::string>{"us", "fr"}));
    EXPECT_EQ(days.changes[0].id(), "yours|2025-03-10");
    // The record was read once, in English, yet the labels are expected in both languages: the
    // wording is chosen when label() is called. The competitor "Rival: Notes" is shown by the part
    // before the colon.
    textcases::expectBothLanguages({
        {"own", [&] { return days.changes[0].label(); }, "Your name and subtitle changed, 10 Mar",
         "Ton nom et ton sous-titre ont changé, 10/03"},
        {"competitor", [&] { return days.changes[1].label(); }, "Another changed its subtitle, 10 Mar",
         "Another a changé de sous-titre, 10/03"},
        {"renamed", [&] { return days.changes[2].label(); }, "Rival renamed, 10 Mar",
         "Rival a changé de nom, 10/03"},
    });
    EXPECT_EQ(days.changes[2].id(), std::to_string(*rival.id) + "|2025-03-10");
    // Only the own flag touches fr. The five-day window starts on the 16th, after the flags of the
    // 10th.
    EXPECT_EQ(days.events(30, std::string("fr")).size(), 1u);
    EXPECT_TRUE(days.events(5, std::nullopt).empty());
    // Without competitors only the app's own flags pass.
    EXPECT_EQ(TopTenDays::changesOf(*rig.db, app, {}, day("2025-01-01"), day(today)).size(), 1u);
}

TEST_F(TopTenDaysTest, AveragePositionAndItsNote) {
    Phrase a = tracked("a", us);
    // Exactly seven days before today, so this rank serves as the week-ago side of the comparison.
    rig.observe(app, a, "2025-03-13", ObservationStatus::measured(7));
    TopTenDays days = read();
    OverviewModel overview;
    overview.day = day(today);
    overview.averageRank = KeyFigure{4, 6, true};
    KeywordRow row;
    row.country = "us";
    row.rank = 5;
    overview.rows = {row};
    // Without a country the overview's own figure is passed through. For us it is worked out from
    // the rows: rank 5 today against 7 a week ago. With no fr row or tally, both sides stay empty.
    EXPECT_EQ(days.averagePosition(overview, std::nullopt), (KeyFigure{4, 6, true}));
    EXPECT_EQ(days.averagePosition(overview, std::string("us")), (KeyFigure{5, 7, true}));
    EXPECT_EQ(days.averagePosition(overview, std::string("fr")),
              (KeyFigure{std::nullopt, std::nullopt, true}));

    const Day now = day(today);
    struct Case {
        KeyFigure figure;
        std::optional<Day> first;
        AverageNote note;
        std::string en;
    };
    // A drop in rank number is a gain: from 7 to 5 gives +2. No rank today wins over a known
    // earlier one. With no earlier figure, the first measured day decides: 17 March plus seven
    // days gives 24 March, while 11 March is already over a week back, so nothing was ranked then.
    const std::vector<Case> cases = {
        {{5, 7, true}, day("2025-03-01"), {AverageNote::Kind::change, 2, {}}, "+2 places this week"},
        {{5, 5, true}, day("2025-03-01"), {AverageNote::Kind::change, 0, {}}, "0 places this week"},
        {{5, std::nullopt, true},
         std::nullopt,
         {AverageNote::Kind::notMeasured, 0, {}},
         "week's change after a week of measuring"},
        {{std::nullopt, 3, true},
         day("2025-03-01"),
         {AverageNote::Kind::noneRanked, 0, {}},
         "No average position: none of your keywords is ranked today"},
        {{5, std::nullopt, true},
         day("2025-03-17"),
         {AverageNote::Kind::weekFrom, 0, day("2025-03-24")},
         "week's change from 24 Mar"},
        {{5, std::nullopt, true},
         day("2025-03-11"),
         {AverageNote::Kind::noWeekBefore, 0, {}},
         "nothing ranked a week ago to compare with"},
    };
    for (const Case& c : cases) {
        AverageNote note = AverageNote::of(c.figure, c.first, now);
        EXPECT_EQ(note, c.note) << c.en;
        EXPECT_EQ(textcases::in(UILanguage::en, [&] { return note.text(); }), c.en);
    }
}

}  // namespace
}  // namespace quorvel
