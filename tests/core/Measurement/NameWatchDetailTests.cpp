// The page data about one intruder of the name watch: its markets, result lines, chart and the
// start of its stay near the top.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/NameWatchStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/Measurement/NameWatchDetail.h"
#include "support/Values.h"

namespace quorvel {
namespace NameWatchDetailTests {

using testvalues::at;
using testvalues::day;
using WatchStanding = NameWatchDetail::Standing;

const Day today = day("2025-03-14");

// The fixed 1 is the app id; storing the row puts the real app's id in its place. The name stays
// absent, so a test that looks at names has to set them itself.
NameResult row(const std::string& on, const std::string& storeID, int64_t rank, bool isSelf = false,
               const std::string& market = "ios:us", const std::string& term = "Notes", int64_t attempt = 0) {
    return NameResult{day(on), market, 1, term, attempt, rank, storeID, std::nullopt, isSelf};
}

// --- Pure parts -----------------------------------------------------------------------------------

TEST(NameWatchLatest, OnlyTheNewestDayByRank) {
    // The days are out of order on purpose. Only the two rows of the 14th remain, and they come
    // back by rank: "d" at 1, then "c" at 3.
    const std::vector<NameResult> rows = {row("2025-03-12", "a", 1), row("2025-03-14", "c", 3),
                                          row("2025-03-13", "b", 1), row("2025-03-14", "d", 1)};
    const auto newest = NameWatch::latest(rows);
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0].storeID, "d");
    EXPECT_EQ(newest[1].storeID, "c");
    EXPECT_TRUE(NameWatch::latest({}).empty());
}

TEST(NameWatchShowing, InTheTopOrAheadOfTheUsersApp) {
    // Rank 5 is the last that counts as the top. Below it the app must stand ahead of the user's:
    // 7 against 12 shows, 8 against 6 does not. With no row of its own, as in the last case, it
    // isn't showing.
    EXPECT_TRUE(NameWatch::showing("x", {row("2025-03-14", "x", 5)}));
    EXPECT_FALSE(NameWatch::showing("x", {row("2025-03-14", "x", 6)}));
    EXPECT_TRUE(NameWatch::showing("x", {row("2025-03-14", "x", 7), row("2025-03-14", "me", 12, true)}));
    EXPECT_FALSE(NameWatch::showing("x", {row("2025-03-14", "me", 6, true), row("2025-03-14", "x", 8)}));
    EXPECT_FALSE(NameWatch::showing("x", {row("2025-03-14", "me", 1, true)}));
}

TEST(NameWatchPoints, OnePerDayWithBothStandings) {
    // Both ends of the range are included and each day in it gets a point. In a point the user's
    // app comes first, the watched app second. On the 12th they rank 2 and 7, which gives at(2)
    // and notInTop; the 13th has no rows at all, which is notSearched rather than notInTop.
    const auto points = NameWatch::points({row("2025-03-12", "me", 2, true), row("2025-03-12", "x", 7),
                                           row("2025-03-14", "x", 1), row("2025-03-14", "me", 6, true)},
                                          "x", day("2025-03-12"), day("2025-03-14"));
    EXPECT_EQ(points, (std::vector<NameWatchDetail::Point>{
                          {day("2025-03-12"), WatchStanding::at(2), WatchStanding::notInTop()},
                          {day("2025-03-13"), WatchStanding::notSearched(), WatchStanding::notSearched()},
                          {day("2025-03-14"), WatchStanding::notInTop(), WatchStanding::at(1)},
                      }));
}

// --- The detail -----------------------------------------------------------------------------------

class NameWatchDetailTest : public ::testing::Test {
  protected:
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    // The returned record is kept because it carries the id that storing and reading rows need.
    TrackedApp app = db->upsert(TrackedApp{std::nullopt, Store::appStore, "me", "My Notes", true, {}});

    // Day, market and term are taken from the first row, so the rows must not be empty and must
    // all belong to one search. A second call for the same day, market and term replaces the first
    // one's rows.
    void keep(const std::vector<NameResult>& rows) const {
        NameWatchStore::keepNameSearch(*db, rows, rows.front().day, rows.front().market, *app.id,
                                       rows.front().term);
    }
    // Dereferences the result unchecked, which holds as long as the app has an id.
    NameWatchDetail detail(const std::string& storeID = "x") const {
        return *NameWatch::detail(*db, app, storeID, today);
    }
};

TEST_F(NameWatchDetailTest, NoIdNoDetailAndNoRowsNoCountries) {
    // An app without an id has no detail at all, while a stored app without rows has one whose
    // parts are empty.
    EXPECT_EQ(
        NameWatch::detail(*db, TrackedApp{std::nullopt, Store::appStore, "me", "Me", true, {}}, "x", today),
        std::nullopt);
    const NameWatchDetail empty = detail();
    EXPECT_TRUE(empty.countries.empty());
    EXPECT_EQ(empty.name, std::nullopt);
    EXPECT_EQ(empty.since(), std::nullopt);
    EXPECT_EQ(empty.term(), std::nullopt);
    EXPECT_FALSE(empty.followed);

    // The subject joins the user's app and the other app. Of the two alerts about "x" the one of
    // the 13th wins; the alert of the 14th is newer but is about "y". With no countries to go by,
    // since() gives the alert's day.
    AlertStore::raiseOrUpdate(*db, Alert{std::nullopt, day("2025-03-12"), AlertKind::anotherAppOnName,
                                         "ios:me|x", "old", at("2025-03-12 08:00:00.000"), false});
    AlertStore::raiseOrUpdate(*db, Alert{std::nullopt, day("2025-03-13"), AlertKind::anotherAppOnName,
                                         "ios:me|x", "new", at("2025-03-13 08:00:00.000"), false});
    AlertStore::raiseOrUpdate(*db, Alert{std::nullopt, day("2025-03-14"), AlertKind::anotherAppOnName,
                                         "ios:me|y", "other", at("2025-03-14 08:00:00.000"), false});
    // Tracking "x" as an app that isn't the user's own is what turns followed on.
    db->upsert(TrackedApp{std::nullopt, Store::appStore, "x", "Rival", false, {}});
    const NameWatchDetail withAlert = detail();
    ASSERT_TRUE(withAlert.alert);
    EXPECT_EQ(withAlert.alert->message, "new");
    EXPECT_EQ(withAlert.since(), day("2025-03-13"));
    EXPECT_TRUE(withAlert.followed);
}

TEST_F(NameWatchDetailTest, LinesNamesAndRatingsOfTheLatestSearch) {
    // None of these ids may appear in the expected lines, because only the newest day's search is
    // shown.
    std::vector<NameResult> older;
    for (int rank = 1; rank <= 3; ++rank)
        older.push_back(row("2025-03-13", "o" + std::to_string(rank), rank));
    keep(older);
    std::vector<NameResult> newest;
    // The watched app sits at 7 and the user's at 12, both below the top 5. The expected lines are
    // therefore ranks 1 to 5 plus these two, with 6 and 8 to 11 left out.
    for (int rank = 1; rank <= 12; ++rank) {
        const std::string id = rank == 7 ? "x" : rank == 12 ? "me" : "a" + std::to_string(rank);
        newest.push_back(row("2025-03-14", id, rank, rank == 12));
    }
    newest[0].name = "Stored Name";
    newest[6].name = "Rival";
    keep(newest);
    // The cache fills in what the rows lack, by country: "a2" has an entry for "us" and takes its
    // name and 1200 from it. The entry of "a3" is for "fr", so it is no help in "ios:us" and the
    // line falls back to the store id.
    StoreAppStore::saveStoreApps(
        *db,
        {StoreApp{Store::appStore, "a2", "us", "Cached", {{}, {}, 1200}, at("2025-03-14 06:00:00.000")},
         StoreApp{Store::appStore, "a3", "fr", "Elsewhere", {{}, {}, 50}, at("2025-03-14 06:00:00.000")}});
    // The time of the search is read from this record, found by day, market and "name:" plus the
    // app's store id. Its 07:30 differs from the cache's 06:00, so the check on searchedAt shows
    // which one was used.
    CanaryStore::recordCanary(
        *db, CanaryRecord{today, "ios:us", "name:me", true, "", at("2025-03-14 07:30:00.000")});

    const NameWatchDetail found = detail();
    EXPECT_EQ(found.name, "Rival");
    ASSERT_EQ(found.countries.size(), 1u);
    const auto& country = found.countries[0];
    EXPECT_EQ(country.id(), "ios:us|Notes");
    EXPECT_EQ(country.country, "us");
    EXPECT_EQ(country.searchedOn, today);
    EXPECT_EQ(country.searchedAt, at("2025-03-14 07:30:00.000"));
    // The last two flags mark the user's app and the watched app. The user's line has no stored
    // name and takes the tracked app's, "My Notes".
    EXPECT_EQ(country.results,
              (std::vector<NameWatchDetail::Result>{{1, "a1", "Stored Name", std::nullopt, false, false},
                                                    {2, "a2", "Cached", 1200, false, false},
                                                    {3, "a3", "a3", std::nullopt, false, false},
                                                    {4, "a4", "a4", std::nullopt, false, false},
                                                    {5, "a5", "a5", std::nullopt, false, false},
                                                    {7, "x", "Rival", std::nullopt, false, true},
                                                    {12, "me", "My Notes", std::nullopt, true, false}}));
    EXPECT_EQ(found.term(), "Notes");
}

TEST_F(NameWatchDetailTest, GooglePlayCacheEntriesCountInEveryCountry) {
    // Replaces the fixture's app, so keep() and detail() work on the Google Play app from here on.
    app = db->upsert(TrackedApp{std::nullopt, Store::googlePlay, "me.app", "Play Notes", true, {}});
    keep(
        {row("2025-03-14", "x", 1, false, "android:de"), row("2025-03-14", "me.app", 8, true, "android:de")});
    // Saved under "us" but expected in the "android:de" lines, where an App Store entry of another
    // country would not be used.
    StoreAppStore::saveStoreApps(
        *db, {StoreApp{Store::googlePlay, "x", "us", "Rival", {{}, {}, 9}, at("2025-03-14 06:00:00.000")}});
    const auto lines = detail().countries.at(0).results;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (NameWatchDetail::Result{1, "x", "Rival", 9, false, true}));
    EXPECT_EQ(lines[1].name, "Play Notes");
}

TEST_F(NameWatchDetailTest, WhichMarketsStay) {
    // us: showing on the latest search; fr: in the top 5 earlier only; de: never near the top.
    keep({row("2025-03-14", "x", 2, false, "ios:us")});
    keep({row("2025-03-10", "x", 4, false, "ios:fr")});
    // On its newest day "x" is 9th behind the user's 1st, so "ios:fr" isn't showing now, although
    // its 4th place on the 10th was in the top 5.
    keep({row("2025-03-14", "x", 9, false, "ios:fr"), row("2025-03-14", "me", 1, true, "ios:fr")});
    keep({row("2025-03-14", "x", 9, false, "ios:de")});
    std::vector<std::string> markets;
    for (const auto& country : detail().countries)
        markets.push_back(country.market);
    EXPECT_EQ(markets, (std::vector<std::string>{"ios:us"}));

    // Showing nowhere: every market where it once stood in the top 5 stays.
    keep({row("2025-03-11", "x", 3, false, "ios:us")});
    // Replaces the row of the 14th that held rank 2, so "ios:us" stops showing and rests on its
    // 3rd place of the 11th. "ios:de" still stays out, as its only rank is 9.
    keep({row("2025-03-14", "x", 9, false, "ios:us"), row("2025-03-14", "me", 1, true, "ios:us")});
    markets.clear();
    for (const auto& country : detail().countries)
        markets.push_back(country.market);
    EXPECT_EQ(markets, (std::vector<std::string>{"ios:fr", "ios:us"}));
}

TEST_F(NameWatchDetailTest, ChoosesTheShowingTermThenTheFirstAttempt) {
    // In "ios:us" the term "Notes" has the lower attempt and an earlier 1st place, but on the 14th
    // only "My Notes" is showing, so that term is chosen.
    keep({row("2025-03-14", "x", 9, false, "ios:us", "Notes", 0),
          row("2025-03-14", "me", 1, true, "ios:us", "Notes", 0)});
    keep({row("2025-03-10", "x", 1, false, "ios:us", "Notes", 0)});
    keep({row("2025-03-14", "x", 3, false, "ios:us", "My Notes", 2)});
    keep({row("2025-03-14", "x", 2, false, "ios:de", "B term", 1)});
    // Both "ios:de" terms show at the same rank and attempt. "A term" is chosen although it was
    // stored last, so the order of storing doesn't decide.
    keep({row("2025-03-14", "x", 2, false, "ios:de", "A term", 1)});
    const auto found = detail();
    ASSERT_EQ(found.countries.size(), 2u);
    EXPECT_EQ(found.countries[0].term, "A term");
    EXPECT_EQ(found.countries[1].term, "My Notes");
    // The two countries ended up with different terms, so there is no single term to give.
    EXPECT_EQ(found.term(), std::nullopt);
}

TEST_F(NameWatchDetailTest, NewSinceWalksBackToTheLastDayOutOfTheTop) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int64_t>> days;  // the other app's rank per searched day
        std::optional<Day> newSince;
    };
    // In the first case the walk goes back over the 14th, 13th, 11th and 10th and stops at rank 8
    // on the 9th, so the stay starts on the 10th. The 12th was not searched and doesn't break it.
    // In the second case no day out of the top is found, so the start is unknown; in the third the
    // stay is already over.
    const std::vector<Case> cases = {
        {"four ranked days with a gap",
         {{"2025-03-09", 8}, {"2025-03-10", 3}, {"2025-03-11", 2}, {"2025-03-13", 1}, {"2025-03-14", 1}},
         day("2025-03-10")},
        {"ranked on every searched day",
         {{"2025-03-01", 2}, {"2025-03-07", 1}, {"2025-03-14", 1}},
         std::nullopt},
        {"out of the top on the newest day", {{"2025-03-12", 1}, {"2025-03-14", 6}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Clears the previous case's days, which would otherwise be read as part of this one.
        db->write([](SQLiteConnection& connection) { connection.execute("DELETE FROM name_watch"); });
        // The user's app takes rank 1, or 2 when the other app holds 1. The two must never share a
        // rank, since the later row would replace the earlier one.
        for (const auto& [on, rank] : c.days)
            keep({row(on, "x", rank), row(on, "me", rank == 1 ? 2 : 1, true)});
        EXPECT_EQ(detail().countries.at(0).newSince, c.newSince) << c.what;
    }
}

TEST_F(NameWatchDetailTest, CountriesWithANewStartComeFirstEarliestFirst) {
    // Each market starts with "x" out of the top on the 10th and in it on the 14th, so each would
    // be new since the 14th. The calls below change all but "ios:cc".
    for (const std::string market : {"ios:aa", "ios:bb", "ios:cc", "ios:dd"}) {
        keep({row("2025-03-10", "x", 9, false, market), row("2025-03-10", "me", 1, true, market)});
        keep({row("2025-03-14", "x", 1, false, market), row("2025-03-14", "me", 2, true, market)});
    }
    // A day in the top between the two moves the start of "ios:dd" to the 12th.
    keep({row("2025-03-12", "x", 1, false, "ios:dd"), row("2025-03-12", "me", 2, true, "ios:dd")});
    keep({row("2025-03-01", "x", 1, false, "ios:aa"), row("2025-03-01", "me", 2, true, "ios:aa")});
    // Overwrites the day on which "x" was out of the top. With no such day left, "ios:aa" has no
    // known start; the same happens to "ios:bb" below.
    keep({row("2025-03-10", "x", 1, false, "ios:aa"), row("2025-03-10", "me", 2, true, "ios:aa")});
    keep({row("2025-03-10", "x", 1, false, "ios:bb"), row("2025-03-10", "me", 2, true, "ios:bb")});
    const auto found = detail();
    std::vector<std::string> markets;
    for (const auto& country : found.countries)
        markets.push_back(country.market);
    // First the markets with a start, the 12th before the 14th, then those without one by market
    // key.
    EXPECT_EQ(markets, (std::vector<std::string>{"ios:dd", "ios:cc", "ios:aa", "ios:bb"}));
    EXPECT_EQ(found.newCountries(), (std::vector<std::string>{"dd", "cc"}));
    EXPECT_EQ(found.since(), day("2025-03-12"));
}

}  // namespace NameWatchDetailTests
}  // namespace quorvel
