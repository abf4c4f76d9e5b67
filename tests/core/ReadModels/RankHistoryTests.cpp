// Reading an app's rank history and finding its biggest moves from stored final observations.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/Movers.h"
#include "QuorvelCore/Database/History.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "support/RecordBuilders.h"
#include "support/RivalRig.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// One app tracked on phrases of two markets, with final observations written through the database.
class RankHistoryTest : public ::testing::Test {
  protected:
    // Declared first because app is made through it. Ids are given out by the database, so the
    // tests reach them through app.id and phrase.id.
    testing::RivalRig rig;
    TrackedApp app = rig.app(Store::appStore, "111", "Notes", true);
    Market us = Market::appStore("us", "en");
    Market fr = Market::appStore("fr", "fr");

    Phrase tracked(const Market& market, const std::string& text) {
        return rig.trackedOn(app, market, text, "2025-01-01");
    }

    // A sample number of -1 marks the final reading of a day; 0 and up would be a single sample.
    // The word final is special to C++ only in certain places, so it can name a method.
    void final(const Phrase& phrase, const std::string& on, ObservationStatus status, int64_t sample = -1) {
        RankObservation observation = quorvel::testing::observationOf(
            day(on), *app.id, *phrase.id, sample, std::move(status), testvalues::at(on + " 06:00:00.000"));
        observation.samples = 3;
        ObservationStore::record(*rig.db, {observation});
    }

    // Both ends belong to the range. The readings are loaded when the History is made, so the
    // observations have to be recorded first.
    History history(const std::string& from, const std::string& to) {
        return History(*rig.db, *app.id, day(from), day(to));
    }
};

std::optional<int64_t> rankOf(const std::optional<DayStatus>& observation) {
    if (!observation)
        return std::nullopt;
    // The status must be a measured one: get gives a pointer to the measured part, and it is used
    // without a check.
    return observation->status.get<ObservationStatus::Measured>()->rank;
}

TEST_F(RankHistoryTest, LoadsOnlyFinalsOfTheRange) {
    Phrase notes = tracked(us, "notes");
    final(notes, "2025-03-01", ObservationStatus::measured(4));
    final(notes, "2025-03-02", ObservationStatus::measured(5));
    final(notes, "2025-03-02", ObservationStatus::measured(9), 0);  // a sample, not a final
    final(notes, "2025-03-03", ObservationStatus::measured(6));

    History loaded = history("2025-03-01", "2025-03-02");
    // The finals are grouped by phrase id. Of the four readings two remain: 3 March is outside the
    // range, and the sample of 2 March is not a final.
    ASSERT_EQ(loaded.finals().size(), 1u);
    ASSERT_EQ(loaded.finals().at(*notes.id).size(), 2u);
    ASSERT_TRUE(loaded.finalOn(*notes.id, day("2025-03-02")));
    // The sample of the same day had rank 9; it neither replaces nor joins the final's 5.
    EXPECT_EQ(loaded.finalOn(*notes.id, day("2025-03-02"))->status, ObservationStatus::measured(5));
    EXPECT_EQ(loaded.finalOn(*notes.id, day("2025-03-01"))->status, ObservationStatus::measured(4));
    EXPECT_FALSE(loaded.finalOn(*notes.id, day("2025-03-03")));
}

TEST_F(RankHistoryTest, LatestFallsBackToYesterdayWhenTodayIsNotMeasured) {
    Phrase notes = tracked(us, "notes");
    Phrase memo = tracked(us, "memo");
    Phrase jot = tracked(us, "jot");
    final(notes, "2025-03-09", ObservationStatus::measured(7));
    // A failed final does count as stored, but not as measured, so the 7 of the day before is
    // taken.
    final(notes, "2025-03-10", ObservationStatus::failed(FailureReason::transient));
    final(memo, "2025-03-10", ObservationStatus::measured(3));
    // Recorded after today's reading but for an earlier day; the day decides, not the order of
    // writing.
    final(memo, "2025-03-09", ObservationStatus::measured(8));
    // Yesterday was read without finding a rank. The search does not go on to the 2 of 8 March, so
    // this phrase has no latest reading.
    final(jot, "2025-03-09", ObservationStatus::notRanked(250));
    final(jot, "2025-03-08", ObservationStatus::measured(2));  // two days back is too old

    History loaded = history("2025-03-01", "2025-03-10");
    Day today = day("2025-03-10");
    auto latest = loaded.latestObservation(*notes.id, today);
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->day, day("2025-03-09"));
    EXPECT_EQ(rankOf(latest), 7);
    EXPECT_EQ(rankOf(loaded.latestObservation(*memo.id, today)), 3);
    EXPECT_FALSE(loaded.latestObservation(*jot.id, today));
    // An id that no phrase of this history has gives an empty answer, not an error.
    EXPECT_FALSE(loaded.latestObservation(9999, today));
}

// With the base day D-window the search order is D-w, D-w-1, D-w+1, D-w-2, D-w+2; only days before D.
TEST_F(RankHistoryTest, BaseSearchesAroundTheTargetInOrder) {
    struct Case {
        int64_t window;
        std::vector<int64_t> measuredOffsets;  // days relative to D that hold a measured final
        std::optional<int64_t> expectedOffset;
    };
    // For window 7 the days tried are -7, -8, -6, -9 and -5, so each case drops the winner of the
    // one before. -4 and -10 lie just outside and are never taken. For window 0 the target is D
    // itself, which cannot be its own base; the search goes on to -1, skips +1 and ends at -2.
    const std::vector<Case> cases = {
        {7, {-7, -8, -6, -9, -5}, -7},
        {7, {-8, -6, -9, -5}, -8},
        {7, {-6, -9, -5}, -6},
        {7, {-9, -5}, -9},
        {7, {-5}, -5},
        {7, {-4, -10, -11}, std::nullopt},
        {0, {0, -1, -2}, -1},  // D itself never counts
        {0, {0, 1, -2}, -2},
        {0, {0, 1, 2}, std::nullopt},
        {1, {-1, -2, 0}, -1},
    };
    Day latestDay = day("2025-03-20");
    int index = 0;
    for (const Case& c : cases) {
        // Each case has a phrase of its own, so the readings of one cannot serve as a base for
        // another.
        Phrase phrase = tracked(us, "phrase " + std::to_string(index++));
        // The rank 10 - offset differs from day to day and stays above zero: offset 2 gives 8 and
        // offset -11 gives 21.
        for (int64_t offset : c.measuredOffsets)
            final(phrase, latestDay.adding(offset).string(), ObservationStatus::measured(10 - offset));
        // A corrected reading on the target day is passed over, never taken as the base.
        if (c.window == 7 && c.measuredOffsets.front() != -7)
            final(phrase, latestDay.adding(-7).string(), ObservationStatus::corrected("x", 3));
        // The range runs past D on purpose: the readings of the days after it are loaded, so it is
        // the search that has to refuse them.
        History loaded = history("2025-03-01", "2025-03-31");
        auto base = loaded.baseObservation(*phrase.id, latestDay, c.window);
        SCOPED_TRACE(::testing::Message() << "window " << c.window << " case " << index);
        if (!c.expectedOffset) {
            EXPECT_FALSE(base);
            continue;
        }
        ASSERT_TRUE(base);
        EXPECT_EQ(base->day, latestDay.adding(*c.expectedOffset));
    }
}

TEST(HistoryOverlap, SpansThatShareARank) {
    // Both readings get the same default day, so the outcome rests on the status alone.
    auto reading = [](ObservationStatus status) { return DayStatus{Day{}, std::move(status)}; };
    struct Case {
        ObservationStatus first;
        ObservationStatus second;
        bool overlaps;
    };
    // A missing end is taken to be the rank itself: 10 with only a low end of 8 covers 8 to 10 and
    // misses 11, while 10 with only a high end of 12 reaches 12. A suspect or corrected reading
    // never overlaps, even at the same rank.
    const std::vector<Case> cases = {
        {ObservationStatus::measured(10, 8, 12), ObservationStatus::measured(12, 11, 14), true},
        {ObservationStatus::measured(10), ObservationStatus::measured(12), false},
        {ObservationStatus::measured(10, 8, 12), ObservationStatus::measured(13, 13, 15), false},
        {ObservationStatus::measured(10, 8, 12), ObservationStatus::measured(12), true},  // touching ends
        {ObservationStatus::measured(10, 8, std::nullopt), ObservationStatus::measured(11), false},
        {ObservationStatus::measured(10, std::nullopt, 12), ObservationStatus::measured(12), true},
        {ObservationStatus::measured(5), ObservationStatus::measured(5), true},
        {ObservationStatus::suspect("canary", 5), ObservationStatus::measured(5), false},
        {ObservationStatus::measured(5), ObservationStatus::corrected("x", 5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(History::overlaps(reading(c.first), reading(c.second)), c.overlaps);
        // The answer must not depend on which reading is given first.
        EXPECT_EQ(History::overlaps(reading(c.second), reading(c.first)), c.overlaps);
    }
}

TEST_F(RankHistoryTest, MovesAreFoundSortedAndLimited) {
    Phrase bravo = tracked(us, "bravo");
    Phrase alpha = tracked(fr, "alpha");
    Phrase charlie = tracked(us, "charlie");
    Phrase delta = tracked(us, "delta");
    Phrase echo = tracked(us, "echo");
    Phrase still = tracked(us, "still");
    Phrase noise = tracked(us, "noise");
    Phrase gone = tracked(us, "gone");
    const std::string today = "2025-03-20";
    const std::string weekAgo = "2025-03-13";
    final(bravo, weekAgo, ObservationStatus::measured(20));  // 20 -> 15: +5
    final(bravo, today, ObservationStatus::measured(15));
    final(alpha, weekAgo, ObservationStatus::measured(10));  // 10 -> 15: -5, same current rank as bravo
    final(alpha, today, ObservationStatus::measured(15));
    final(charlie, weekAgo, ObservationStatus::measured(9));  // 9 -> 4: +5, best current rank
    final(charlie, today, ObservationStatus::measured(4));
    final(delta, weekAgo, ObservationStatus::measured(10));  // 10 -> 13: -3
    final(delta, today, ObservationStatus::measured(13));
    final(echo, "2025-03-11", ObservationStatus::measured(30));  // base two days early, latest yesterday
    final(echo, "2025-03-19", ObservationStatus::measured(29));
    final(echo, today, ObservationStatus::failed(FailureReason::offline));
    // The same rank on both days is no move and must not be listed as one of size 0.
    final(still, weekAgo, ObservationStatus::measured(7));
    final(still, today, ObservationStatus::measured(7));
    // The ranks 10 and 12 differ, but the spans 8 to 12 and 11 to 14 share 11 and 12, so this is
    // no move either.
    final(noise, weekAgo, ObservationStatus::measured(10, 8, 12));
    final(noise, today, ObservationStatus::measured(12, 11, 14));
    final(gone, weekAgo, ObservationStatus::measured(3));  // into the not-ranked state: no move
    final(gone, today, ObservationStatus::notRanked(250));

    std::vector<Move> moves = Movers::top(*rig.db, app, day(today), 7);
    // The size of the move decides first, up or down alike: 5, 5, 5, 3, 1. Among equals the better
    // current rank leads, so charlie at 4 comes before the two at 15, and those go by text, alpha
    // before bravo.
    const std::vector<Move> expected = {
        {*charlie.id, "charlie", "us", Store::appStore, 9, 4},
        {*alpha.id, "alpha", "fr", Store::appStore, 10, 15},
        {*bravo.id, "bravo", "us", Store::appStore, 20, 15},
        {*delta.id, "delta", "us", Store::appStore, 10, 13},
        {*echo.id, "echo", "us", Store::appStore, 30, 29},
    };
    EXPECT_EQ(moves, expected);
    // The change is earlier rank minus current one: 10 - 15 = -5 is a fall, 9 - 4 = 5 a climb.
    EXPECT_EQ(moves[1].delta(), -5);
    EXPECT_EQ(moves[0].delta(), 5);

    // The last argument limits the list after sorting. 0 leaves nothing, 2 keeps the first two,
    // and 50 is more than there are and returns them all.
    EXPECT_TRUE(Movers::top(*rig.db, app, day(today), 7, 0).empty());
    EXPECT_EQ(Movers::top(*rig.db, app, day(today), 7, 2),
              std::vector<Move>(expected.begin(), expected.begin() + 2));
    EXPECT_EQ(Movers::top(*rig.db, app, day(today), 7, 50), expected);
}

// Reading only the days the moves compare finds what the whole span of days finds, whatever the
// window, with days missing and readings of every kind on the days looked at.
TEST_F(RankHistoryTest, MovesFromTheDaysTheyCompareAreThoseOfTheWholeSpan) {
    const Day today = day("2025-03-20");
    std::vector<RankObservation> finals;
    for (int p = 0; p < 6; ++p) {
        Phrase phrase = tracked(p % 2 ? fr : us, "phrase " + std::to_string(p));
        // 45 days are enough for the widest search: window 30 reads back 38 days, and 39 when
        // asked a day earlier.
        for (int d = 0; d < 45; ++d) {
            // A fixed pattern in place of chance, so a failure can be repeated. As d grows the
            // picks go through all 11 values, shifted from phrase to phrase.
            const int pick = (p * 7 + d * 3) % 11;
            // Ranks lie between 5 and 44, so a low end of rank - 2 is at least 3.
            const int64_t rank = 5 + (p * 13 + d * 5) % 40;
            ObservationStatus status = pick == 0   ? ObservationStatus::notRanked(250)
                                       : pick == 1 ? ObservationStatus::corrected("x", rank)
                                       : pick == 2 ? ObservationStatus::failed(FailureReason::offline)
                                       : pick == 3 ? ObservationStatus::measured(rank, rank - 2, rank + 3)
                                                   : ObservationStatus::measured(rank);
            if (pick != 4)  // a day without a final
                finals.push_back(quorvel::testing::observationOf(today.adding(-d), *app.id, *phrase.id, -1,
                                                                 std::move(status),
                                                                 testvalues::at("2025-03-01 06:00:00.000")));
        }
    }
    // Negative windows put the target after the latest day. At -9 the whole span would even start
    // tomorrow and end today, and the two ways must agree there too.
    const std::vector<int64_t> windows = {-9, -8, -3, 0, 1, 2, 3, 4, 5, 6, 7, 14, 30};
    // For each window, bases found only at the far ends of the search: two days before the window
    // of yesterday (today not measured), and two days after the window of today.
    auto add = [&](const Phrase& phrase, Day on, ObservationStatus status) {
        finals.push_back(quorvel::testing::observationOf(on, *app.id, *phrase.id, -1, std::move(status),
                                                         testvalues::at("2025-03-01 06:00:00.000")));
    };
    for (int64_t window : windows) {
        if (window < 0)
            continue;
        Phrase early = tracked(us, "early " + std::to_string(window));
        add(early, today, ObservationStatus::failed(FailureReason::offline));
        add(early, today.adding(-1), ObservationStatus::measured(20));
        // The latest reading is yesterday's, and the search reaches two days past its target. For
        // window 7 that is today - 10, or 10 March, and the move is 30 to 20.
        add(early, today.adding(-(window + 3)), ObservationStatus::measured(30));
        Phrase late = tracked(us, "late " + std::to_string(window));
        add(late, today, ObservationStatus::measured(10));
        // The other end of the search is today - (window - 2), which is 15 March for window 7. At
        // window 2 that would be today itself, and below that a later day, so these windows get no
        // such base.
        if (window > 2)
            add(late, today.adding(-(window - 2)), ObservationStatus::measured(25));
    }
    ObservationStore::record(*rig.db, finals);

    size_t found = 0;
    for (int64_t window : windows) {
        // The farthest base lies window + 3 days back, so starting at window + 8 leaves nothing
        // out.
        const History whole(*rig.db, *app.id, today.adding(-(window + 8)), today);
        const std::vector<Move> moves = Movers::top(*rig.db, app, today, window);
        // This form takes a History already loaded and looks for the moves in it; the one above
        // reads the days it needs itself.
        EXPECT_EQ(moves, Movers::top(*rig.db, whole, app, today, window)) << "window " << window;
        EXPECT_EQ(
            Movers::top(*rig.db, app, today.adding(-1), window),
            Movers::top(*rig.db, History(*rig.db, *app.id, today.adding(-(window + 9)), today.adding(-1)),
                        app, today.adding(-1), window))
            << "window " << window << ", a day earlier";
        // Two empty lists are equal as well. Counting the moves shows at the end that the
        // comparisons had something to compare.
        found += moves.size();
    }
    EXPECT_GT(found, 10u);
}

TEST_F(RankHistoryTest, MovesKeepToTheirApp) {
    Phrase notes = tracked(us, "notes");
    TrackedApp other = rig.app(Store::appStore, "222", "Other");
    // Both apps track the phrase, but final() writes for the first app alone. The moves must go by
    // the app's readings, not by the phrase.
    rig.track(other, notes, "2025-01-01");
    final(notes, "2025-03-13", ObservationStatus::measured(20));
    final(notes, "2025-03-20", ObservationStatus::measured(2));

    EXPECT_EQ(Movers::top(*rig.db, app, day("2025-03-20"), 7).size(), 1u);
    EXPECT_TRUE(Movers::top(*rig.db, other, day("2025-03-20"), 7).empty());
}

TEST_F(RankHistoryTest, UnsavedAppHasNoMoves) {
    Phrase notes = tracked(us, "notes");
    final(notes, "2025-03-13", ObservationStatus::measured(20));
    final(notes, "2025-03-20", ObservationStatus::measured(2));
    // The readings stay stored under the old id. A copy without an id has none to look them up by
    // and gets an empty list, not an error.
    TrackedApp unsaved = app;
    unsaved.id.reset();
    EXPECT_TRUE(Movers::top(*rig.db, unsaved, day("2025-03-20"), 7).empty());
}

}  // namespace
}  // namespace quorvel
