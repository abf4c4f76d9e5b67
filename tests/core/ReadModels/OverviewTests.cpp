// The overview of an app: key figures now and a week before, keyword rows, moves with traces and
// the 30-day download figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Database/PopularityStore.h"
#include "QuorvelCore/Database/ResultLists.h"
#include "QuorvelCore/Database/SearchTrafficStore.h"
#include "QuorvelCore/Database/StorageError.h"
#include "QuorvelCore/Database/StoreAppCountries.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/ReadModels/Overview.h"
#include "QuorvelCore/Records/Search/Popularity.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testvalues::day;

class OverviewTest : public ::testing::Test {
  protected:
    // rig comes first because app is made through it while the fixture is being built.
    testing::ReadModelRig rig;
    TrackedApp app = rig.app(Store::appStore, "111", "Notes", true);
    Market us = Market::appStore("us", "en");
    const std::string today = "2025-03-20";
    // Exactly seven days before today; the key figures of the week before are read for this one
    // day.
    const std::string weekAgo = "2025-03-13";

    // A phrase made through rig.phrase alone is untracked; it is rig.track that links it to the
    // app, from a day before the observations used here.
    Phrase tracked(const std::string& text, const Market& market) {
        Phrase made = rig.phrase(market, text);
        rig.track(app, made, "2025-01-01");
        return made;
    }

    OverviewModel overview() { return Overview::model(*rig.db, app, day(today)); }
};

TEST_F(OverviewTest, AppWithoutIDFails) {
    TrackedApp unsaved = app;
    unsaved.id.reset();
    // The call must throw rather than return an empty model, and the ASSERT after it keeps
    // error->text() from being reached without an error.
    auto error = testvalues::thrown<StorageError>([&] { Overview::model(*rig.db, unsaved, day(today)); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), "app without id");
}

TEST_F(OverviewTest, NoTrackingLeavesFiguresEmptyButFirstDayComesFromUntrackedPhrases) {
    // Made but not tracked: it adds no keyword, country or row. Its observation still sets the
    // first day, even though the reading failed.
    Phrase old = rig.phrase(us, "old");
    rig.observe(app, old, "2025-02-01", ObservationStatus::failed(FailureReason::offline));
    OverviewModel model = overview();
    EXPECT_EQ(model.keywords, 0);
    EXPECT_EQ(model.countries, 0);
    EXPECT_TRUE(model.rows.empty());
    // With nothing tracked a count is unknown, not zero; the next test has the zero.
    EXPECT_EQ(model.topTen, (KeyFigure{std::nullopt, std::nullopt, false}));
    EXPECT_EQ(model.ranked, (KeyFigure{std::nullopt, std::nullopt, false}));
    // The flag is set for the figure where a lower number is better, and change() then turns its
    // sign.
    EXPECT_EQ(model.averageRank, (KeyFigure{std::nullopt, std::nullopt, true}));
    EXPECT_EQ(model.firstDay, day("2025-02-01"));
}

TEST_F(OverviewTest, TrackedButUnmeasuredPhrasesCountZeroNow) {
    // The same text in two countries makes two keywords, as a phrase belongs to its market.
    tracked("notes", us);
    tracked("notes", Market::appStore("fr", "fr"));
    OverviewModel model = overview();
    EXPECT_EQ(model.keywords, 2);
    EXPECT_EQ(model.countries, 2);
    // Tracked phrases make the counts known, so they are 0 and not empty. The mean stays empty
    // because there is no rank to average.
    EXPECT_EQ(model.topTen.now, 0);
    EXPECT_EQ(model.ranked.now, 0);
    EXPECT_EQ(model.averageRank.now, std::nullopt);
    // No observation exists for the day a week ago, so the earlier figure is unknown and not 0.
    EXPECT_EQ(model.topTen.weekAgo, std::nullopt);
    EXPECT_EQ(model.firstDay, std::nullopt);
    EXPECT_EQ(model.rows[0].rank, std::nullopt);
    EXPECT_EQ(model.rows[0].change, std::nullopt);
    EXPECT_EQ(model.rows[0].best, std::nullopt);
}

TEST_F(OverviewTest, WeekAgoCountsOnlyOnTheExactDay) {
    Phrase a = tracked("a", us);
    Phrase b = tracked("b", us);
    rig.observe(app, a, today, ObservationStatus::measured(3));
    rig.observe(app, b, today, ObservationStatus::measured(20));
    rig.observe(app, a, "2025-03-12", ObservationStatus::measured(5));  // a day off: no week before
    OverviewModel model = overview();
    // Of the ranks 3 and 20 just one is in the top ten. The reading of 12 March is not taken in
    // place of the missing 13 March.
    EXPECT_EQ(model.topTen, (KeyFigure{1, std::nullopt, false}));
    EXPECT_EQ(model.averageRank.now, 12);  // 11.5 rounds away from zero
    // A change needs both figures, and the week before has none yet.
    EXPECT_EQ(model.ranked.change(), std::nullopt);

    // Readings without a rank still make the week before known: its counts become 0 while its mean
    // stays empty. The change in ranked phrases is then 2 - 0 = 2.
    rig.observe(app, a, weekAgo, ObservationStatus::failed(FailureReason::offline));
    rig.observe(app, b, weekAgo, ObservationStatus::notRanked(250));
    // A model holds the figures of the moment it was made, so it is read again after the new
    // observations.
    model = overview();
    EXPECT_EQ(model.topTen.weekAgo, 0);
    EXPECT_EQ(model.ranked.weekAgo, 0);
    EXPECT_EQ(model.averageRank.weekAgo, std::nullopt);
    EXPECT_EQ(model.ranked.change(), 2);
}

TEST_F(OverviewTest, MeanRankRoundsHalfAwayFromZero) {
    // The sums are 3 / 2 = 1.5, which goes up to 2, and 7 / 3 = 2.33, which goes down to 2. An
    // empty list gives no mean, so nothing is divided by zero.
    EXPECT_EQ(Overview::meanRank({1, 2}), 2);
    EXPECT_EQ(Overview::meanRank({1, 2, 4}), 2);
    EXPECT_EQ(Overview::meanRank({}), std::nullopt);
    // Where lower is better the change is earlier minus now, 15 - 12 = 3, so a gain is positive.
    EXPECT_EQ((KeyFigure{12, 15, true}).change(), 3);
}

TEST_F(OverviewTest, RowsCarryChangeBestAndPopularity) {
    Phrase notes = tracked("notes", us);
    rig.observe(app, notes, "2025-02-01", ObservationStatus::measured(2));
    // The corrected reading carries rank 1, better than any measured one, but best stays at 2
    // because a corrected rank does not count.
    rig.observe(app, notes, "2025-02-02", ObservationStatus::corrected("note", 1));
    // The three numbers are the rank and the two ends of its span. Today has no reading, so this
    // one from yesterday is what the row shows.
    rig.observe(app, notes, "2025-03-19", ObservationStatus::measured(5, 4, 6));
    // Seven days before the reading shown, not before today. Taken alone the ranks 6 and 5 would
    // make a change of 1.
    rig.observe(app, notes, "2025-03-12", ObservationStatus::measured(6, 6, 7));
    PopularityStore::savePopularity(
        *rig.db, {PopularityRow{"notes", "us", "2025-W10", 42, std::nullopt, std::nullopt, std::nullopt}},
        testvalues::at("2025-03-10 00:00:00.000"));
    OverviewModel model = overview();
    ASSERT_EQ(model.rows.size(), 1u);
    const KeywordRow& row = model.rows[0];
    EXPECT_EQ(row.status, ObservationStatus::measured(5, 4, 6));  // yesterday's final, as the cell shows
    EXPECT_EQ(row.rank, 5);
    EXPECT_EQ(row.change, 0);  // the spans 4-6 and 6-7 overlap
    EXPECT_EQ(row.best, 2);
    EXPECT_EQ(row.popularity, 42);
    EXPECT_EQ(row.estimate, std::nullopt);
    // No result list was stored for the phrase, so there is nothing to work out a competition
    // from.
    EXPECT_EQ(row.competition, std::nullopt);
    EXPECT_EQ(model.firstDay, day("2025-02-01"));
}

TEST_F(OverviewTest, ALargeAccountsRowsKeepTheCellsOrderAndEachItsOwnFigures) {
    // Enough rows to be made in parts side by side.
    const int count = 4100;
    // Padding to four digits makes text order and number order the same: 7 becomes "k0007".
    // Indexes end at 4099, so 4 minus the length never goes below zero.
    const auto text = [](int index) {
        std::string digits = std::to_string(index);
        return "k" + std::string(4 - digits.size(), '0') + digits;
    };
    // Ranks repeat every 90 rows: index 95 has rank 6 now and 8 a week earlier, a change of 2.
    // Even rows get no earlier reading, so neighbours differ in having a change at all, and
    // figures landing on the wrong row would be noticed.
    for (int index = 0; index < count; ++index) {
        Phrase phrase = tracked(text(index), us);
        rig.observe(app, phrase, "2025-03-19", ObservationStatus::measured(index % 90 + 1));
        if (index % 2 == 1)
            rig.observe(app, phrase, "2025-03-12", ObservationStatus::measured(index % 90 + 3));
    }
    OverviewModel model = overview();
    ASSERT_EQ(model.rows.size(), static_cast<size_t>(count));
    for (int index = 0; index < count; ++index) {
        SCOPED_TRACE(index);
        const KeywordRow& row = model.rows[static_cast<size_t>(index)];
        EXPECT_EQ(row.keyword, text(index));
        EXPECT_EQ(row.rank, index % 90 + 1);
        EXPECT_EQ(row.change, index % 2 == 1 ? std::optional<int64_t>(2) : std::nullopt);
        // Stop at the first wrong row; one shift in the order would otherwise report thousands of
        // failures.
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST_F(OverviewTest, CompetitionComesFromTodaysResultsElseYesterdays) {
    Phrase notes = tracked("notes", us);
    Phrase memo = tracked("memo", us);
    const std::vector<std::string> ids = {"a", "b", "c", "d", "e", "f"};
    // "notes" has a list for today. "memo" has one for yesterday with five ids and an older one
    // with six, which must not be used.
    rig.results(notes, today, ids);
    rig.results(memo, "2025-03-19", {"a", "b", "c", "d", "e"});
    rig.results(memo, "2025-03-18", ids);
    // The results of a phrase the app does not track change none of its rows.
    rig.results(rig.phrase(us, "untracked"), today, {"a", "b"});
    std::vector<StoreApp> apps;
    // The American counts run from 10 for "a" to 60 for "f".
    for (size_t i = 0; i < ids.size(); ++i)
        apps.push_back(StoreApp{
            Store::appStore, ids[i], "us", "", AppFace{std::nullopt, 4.0, int64_t(10 * (i + 1))}, {}});
    // The same id has a far larger count in France; it must not enter the figures of an American
    // phrase.
    apps.push_back(StoreApp{Store::appStore, "f", "fr", "", AppFace{std::nullopt, 4.0, 5000}, {}});
    StoreAppStore::saveStoreApps(*rig.db, apps);
    OverviewModel model = overview();
    ASSERT_EQ(model.rows.size(), 2u);
    // Six counts, 10 to 60, have their median between 30 and 40, so 35.
    EXPECT_EQ(model.rows[0].competition, (Competition{35, 6, Competition::Level::low}));
    // Yesterday's five ids give a median of 30 with 5 known; the older list would have given 35
    // with 6.
    EXPECT_EQ(model.rows[1].competition, (Competition{30, 5, Competition::Level::low}));
    // The row's difficulty follows from the median of its competition alone.
    EXPECT_EQ(model.rows[0].difficulty(), Competition::difficulty(35));
}

// Each row's figure is the one its list's entries give with the faces of its own country, as the
// lists and faces read whole give it: an id listed twice counts twice, ids without a face or count
// do not, the same id has another count in another country, and a row without a list has none.
TEST_F(OverviewTest, EachRowsCompetitionIsTheOneItsListAndFacesReadWholeGive) {
    const Market fr = Market::appStore("fr", "fr");
    const std::vector<Phrase> phrases = {tracked("notes", us), tracked("memo", us), tracked("todo", fr),
                                         tracked("journal", us), tracked("diary", fr)};
    // "x" has no saved face and "a" is listed twice: 10, 10, 20, 30, 40, 50 are six known counts
    // with the median 25.
    rig.results(phrases[0], today, {"a", "b", "a", "x", "c", "d", "e"});
    // A list of yesterday holding "b" to "g", so counts 20 to 70 and the median 45.
    rig.results(phrases[1], "2025-03-19", {"b", "c", "d", "e", "f", "g"});
    // In France "f" has a face but no count, which leaves 7000 to 7004: five known, median 7002.
    rig.results(phrases[2], today, {"a", "b", "c", "d", "e", "f"});
    // Neither id has a face, so this list, though not empty, must give no figure. "journal" gets
    // no list at all.
    rig.results(phrases[4], today, {"x", "y"});
    std::vector<StoreApp> apps;
    const std::vector<std::string> ids = {"a", "b", "c", "d", "e", "f", "g"};
    for (size_t i = 0; i < ids.size(); ++i) {
        apps.push_back(StoreApp{
            Store::appStore, ids[i], "us", "", AppFace{std::nullopt, 4.0, int64_t(10 * (i + 1))}, {}});
        apps.push_back(StoreApp{
            Store::appStore,
            ids[i],
            "fr",
            "",
            AppFace{std::nullopt, 4.0, i == 5 ? std::nullopt : std::optional<int64_t>(7000 + int64_t(i))},
            {}});
    }
    StoreAppStore::saveStoreApps(*rig.db, apps);

    // The figure from the lists and faces read whole, one row at a time.
    const auto whole = [&](const Phrase& phrase) {
        // A second, slower way to the same figure: read the list of one phrase, load the faces of
        // its country, gather the counts in list order and let Competition judge them.
        const ResultLists lists = ResultLists::read(*rig.db, day(today), {*phrase.id});
        std::vector<std::string> listed;
        lists.forEach(*phrase.id, [&](std::string_view id, std::string_view) { listed.emplace_back(id); });
        if (listed.empty())
            return Competition::of({});
        const std::map<std::string, std::map<std::string, StoreApp>> faces =
            StoreAppCountries::storeApps(*rig.db, Store::appStore, listed, {phrase.market.country});
        std::vector<int64_t> counts;
        // Going through the listed ids and not through the faces keeps a duplicate id counted
        // twice. An id without a face or a count is passed over, never taken as 0.
        for (const std::string& id : listed)
            if (auto country = faces.find(phrase.market.country); country != faces.end())
                if (auto face = country->second.find(id);
                    face != country->second.end() && face->second.face.ratingCount)
                    counts.push_back(*face->second.face.ratingCount);
        return Competition::ofCounts(counts);
    };
    const OverviewModel model = overview();
    ASSERT_EQ(model.rows.size(), phrases.size());
    for (const KeywordRow& row : model.rows) {
        SCOPED_TRACE(row.keyword + " " + row.country);
        // Rows are matched by phrase id, so the check does not depend on the order of the rows.
        const auto phrase = std::find_if(phrases.begin(), phrases.end(),
                                         [&](const Phrase& p) { return p.id == row.phraseID; });
        ASSERT_NE(phrase, phrases.end());
        EXPECT_EQ(row.competition, whole(*phrase));
    }
    // The cases are there: figures of both countries, and rows without one.
    const auto of = [&](const std::string& keyword) {
        return std::find_if(model.rows.begin(), model.rows.end(),
                            [&](const KeywordRow& row) { return row.keyword == keyword; })
            ->competition;
    };
    EXPECT_EQ(of("notes"), (Competition{25, 6, Competition::Level::low}));
    EXPECT_EQ(of("memo"), (Competition{45, 6, Competition::Level::low}));
    EXPECT_EQ(of("todo"), (Competition{7002, 5, Competition::Level::high}));
    EXPECT_EQ(of("journal"), std::nullopt);
    EXPECT_EQ(of("diary"), std::nullopt);
}

TEST_F(OverviewTest, UpsAndDownsKeepTheLargestFiveWithThirtyDayTraces) {
    // Phrase i climbs from 20 + i to 10, a gain of 10 + i. The largest five are therefore "up 6"
    // with 16 down to "up 2" with 12, and "up 0" and "up 1" drop out.
    for (int i = 0; i < 7; ++i) {
        Phrase up = tracked("up " + std::to_string(i), us);
        rig.observe(app, up, today, ObservationStatus::measured(10));
        rig.observe(app, up, weekAgo, ObservationStatus::measured(20 + i));
    }
    // A fall of 18 places is larger than every gain here, yet it takes no place among the ups.
    Phrase down = tracked("down", us);
    rig.observe(app, down, today, ObservationStatus::measured(30));
    rig.observe(app, down, weekAgo, ObservationStatus::measured(12));
    OverviewModel model = overview();
    ASSERT_EQ(model.ups.size(), 5u);
    EXPECT_EQ(model.ups[0].phrase, "up 6");
    EXPECT_EQ(model.ups[4].phrase, "up 2");
    ASSERT_EQ(model.downs.size(), 1u);
    // Traces are made for the moves kept, five ups and one down, and not for the two that dropped
    // out.
    EXPECT_EQ(model.traces.size(), 6u);
    const std::vector<SeriesPoint>& points = model.traces.at(down.id.value());
    // One point for each day from 19 February to 20 March. A day without an observation keeps its
    // point with an empty status, so the points stay evenly spaced.
    ASSERT_EQ(points.size(), 30u);
    EXPECT_EQ(points.back(), (SeriesPoint{day(today), ObservationStatus::measured(30)}));
    EXPECT_EQ(points[0].status, std::nullopt);
}

TEST(OverviewThirtyDaysTest, WindowsOfThirtyDays) {
    using Entries = std::vector<std::pair<Day, int64_t>>;
    EXPECT_EQ(Overview::thirtyDays({}), std::nullopt);
    // The window ends on the latest day with an entry, not on today. It runs from 1 to 30 March,
    // both included, and two entries of one day add up: 5 + 7 + 1 = 13. Nothing reaches the window
    // before, so that one is unknown.
    EXPECT_EQ(
        Overview::thirtyDays(Entries{{day("2025-03-30"), 5}, {day("2025-03-01"), 7}, {day("2025-03-01"), 1}}),
        (StoreDownloads{13, std::nullopt, day("2025-03-30")}));
    // Reaching back exactly to lastDay - 59.
    EXPECT_EQ(Overview::thirtyDays(Entries{{day("2025-03-30"), 5}, {day("2025-01-30"), 0}}),
              (StoreDownloads{5, 0, day("2025-03-30")}));
    // 28 February is the last day of the earlier window. 29 January lies one day before its start,
    // so its 9 is not added.
    EXPECT_EQ(
        Overview::thirtyDays(Entries{{day("2025-03-30"), 5}, {day("2025-02-28"), 4}, {day("2025-01-29"), 9}}),
        (StoreDownloads{5, 4, day("2025-03-30")}));
}

TEST_F(OverviewTest, AnIPadAppTakesTheDownloadsOfItsIPhoneEntry) {
    // Same store id as the iPhone entry, but an app record of its own with its own id.
    TrackedApp ipad = rig.app(Store::iPad, "111", "Notes", true);
    // The count is saved under the iPhone entry's id and nothing under the iPad's, so the 12 can
    // only come from the shared store id.
    SearchTrafficStore::saveSearchTraffic(
        *rig.db, *app.id, AppleReport::downloads,
        {SearchTrafficCount{day("2025-03-19"), "us", SearchTrafficCount::Metric::firstDownloads, 12}},
        std::nullopt, day("2025-03-20"));
    OverviewModel model = Overview::model(*rig.db, ipad, day(today));
    ASSERT_TRUE(model.downloads);
    EXPECT_EQ(model.downloads->last30, 12);
}

}  // namespace
}  // namespace quorvel
