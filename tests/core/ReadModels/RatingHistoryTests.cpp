// The rating readings kept per app, country and day, and the trends computed from them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/RatingStore.h"
#include "QuorvelCore/Database/Schema.h"
#include "QuorvelCore/ReadModels/RatingHistory.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Listings/RatingChange.h"
#include "QuorvelCore/Strings/Ratings.h"
#include "QuorvelCore/Strings/Strings.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testvalues::day;

// Without further arguments a reading is exact and has no rating count.
RatingReading reading(const std::string& on, double rating, std::optional<int64_t> count = std::nullopt,
                      bool exact = true) {
    return RatingReading{day(on), rating, count, exact};
}

// For seven days before 20 March the window runs from 10 to 13 March. A reading on the 10th still
// serves as the base, with 1200 - 1150 = 50 new ratings; one on the 9th is too old and gives no
// change.
TEST(RatingHistoryTest, ChangeFindsItsBaseInAFourDayWindow) {
    const RatingReading latest = reading("2025-03-20", 4.54, 1200);
    EXPECT_EQ(RatingHistory::change({reading("2025-03-10", 4.46, 1150), latest}, latest, 7),
              (RatingChange{0.08, 2, 50, day("2025-03-10")}));
    EXPECT_EQ(RatingHistory::change({reading("2025-03-09", 4.46), latest}, latest, 7), std::nullopt);
    // The last reading of the window is the base.
    EXPECT_EQ(
        RatingHistory::change({reading("2025-03-11", 4.0), reading("2025-03-13", 4.5), latest}, latest, 7)
            ->since,
        day("2025-03-13"));
    // between() compares two given readings without any window. One rough side is enough to round
    // both to one decimal, 4.5 against 4.5, and one missing count is enough to leave the count
    // change empty.
    const RatingChange rough =
        RatingHistory::between(reading("2025-03-10", 4.46, std::nullopt, false), latest);
    EXPECT_EQ(rough.digits, 1);
    EXPECT_EQ(rough.rating, 0);
    EXPECT_TRUE(rough.isSame());
    EXPECT_EQ(rough.count, std::nullopt);
}

// The trend's changes are the ones the rating texts write.
TEST(RatingHistoryTest, ATrendsChangesAreWrittenByTheRatingTexts) {
    // The two readings are exactly seven days apart, so the older one falls in the week's window
    // and becomes its base.
    const RatingTrend trend = *RatingHistory::trend(
        {{"us", {reading("2025-03-13", 4.46, 1150), reading("2025-03-20", 4.54, 1200)}}});
    ASSERT_TRUE(trend.week);
    const RatingChange& week = *trend.week;
    EXPECT_EQ(week, (RatingChange{0.08, 2, 50, day("2025-03-13")}));
    // The language is set for this call, so the expected English text does not depend on the
    // language in force around the test.
    EXPECT_EQ(Strings::scoped.withValue(UILanguage::en, [&] { return Strings::Ratings::week(week); }),
              "+0.08 this week");
}

// The "us" reading has by far the most ratings but is five days behind the newest one, so it is
// not recent enough to compete. Among recent countries the count decides: one more rating, 301
// against 300, lets "gb" win although its reading is a day older than that of "fr".
TEST(RatingHistoryTest, TrendTakesTheRecentCountryWithTheMostRatings) {
    std::map<std::string, std::vector<RatingReading>> readings = {
        {"us", {reading("2025-03-15", 4.1, 5000)}},
        {"fr", {reading("2025-03-20", 4.5, 300)}},
    };
    EXPECT_EQ(RatingHistory::trend(readings)->country, "fr");
    readings["de"] = {reading("2025-03-18", 4.0, 300)};
    readings["gb"] = {reading("2025-03-19", 4.0, 300)};
    EXPECT_EQ(RatingHistory::trend(readings)->country, "fr");  // fr before de and gb in the country order
    readings["gb"] = {reading("2025-03-19", 4.0, 301)};
    EXPECT_EQ(RatingHistory::trend(readings)->country, "gb");
    EXPECT_EQ(RatingHistory::trend({}), std::nullopt);
}

// The month looks 28 days back, to 20 February, and its base window reaches three days further, to
// 17 February. That is why readings from 31 days back are kept; dropping them sooner would cost
// the month its older bases. The trace covers 20 February to 20 March, both included, which makes
// 29 points.
TEST(RatingHistoryTest, TrendKeepsThirtyOneDaysAndTracesTwentyNine) {
    std::vector<RatingReading> list;
    for (const Day& d : day("2025-01-01").through(day("2025-03-20")))
        list.push_back(RatingReading{d, 4.5, 100, true});
    RatingTrend trend = *RatingHistory::trend({{"us", list}});
    EXPECT_EQ(trend.readings.front().day, day("2025-02-17"));
    EXPECT_EQ(trend.latest().day, day("2025-03-20"));
    ASSERT_TRUE(trend.week);
    ASSERT_TRUE(trend.month);
    EXPECT_EQ(trend.month->since, day("2025-02-20"));
    std::vector<SeriesPoint> trace = trend.trace();
    ASSERT_EQ(trace.size(), 29u);
    // The trace turns a rating into a number that is lower when the rating is better, (5 - rating)
    // * 100: 4.5 gives 50, 5.0 gives 0 and 1.0 gives 400.
    EXPECT_EQ(trace.back().status, ObservationStatus::measured(50));

    // With a shorter history the trace starts at the first reading, so 10 to 20 March makes 11
    // points. Days without a reading keep their place with an empty status.
    RatingTrend shorter =
        *RatingHistory::trend({{"us", {reading("2025-03-10", 5.0), reading("2025-03-20", 1.0)}}});
    trace = shorter.trace();
    ASSERT_EQ(trace.size(), 11u);
    EXPECT_EQ(trace.front().status, ObservationStatus::measured(0));
    EXPECT_EQ(trace[1].status, std::nullopt);
    EXPECT_EQ(trace.back().status, ObservationStatus::measured(400));
}

TEST(RatingHistoryTest, ReadingsAreKeptPerDayAndReadBack) {
    testing::ReadModelRig rig;
    TrackedApp app = rig.app(Store::appStore, "111", "Notes", true);
    TrackedApp old = rig.app(Store::appStore, "222", "Old");
    RatingStore::keepRating(*rig.db, *app.id, "us", reading("2025-03-19", 4.2, 10));
    // A second reading for the same app, country and day replaces the first as a whole: the count
    // of 10 is gone, not carried over.
    RatingStore::keepRating(*rig.db, *app.id, "us", reading("2025-03-19", 4.3, std::nullopt, false));
    RatingStore::keepRating(*rig.db, *app.id, "fr", reading("2025-03-20", 4.6, 20));
    RatingStore::keepRating(*rig.db, *old.id, "us", reading("2025-02-01", 4.6, 20));
    // This day is written without zero padding, which the store's own writes do not do here. Such
    // a row must not turn up among the readings.
    rig.sql("INSERT INTO rating_day (app_id, country, day, rating) VALUES (1, 'us', '2025-3-1', 4.0)");

    auto readings = RatingStore::ratingReadings(*rig.db, *app.id, day("2025-01-01"), day("2025-03-20"));
    EXPECT_EQ(readings, (std::map<std::string, std::vector<RatingReading>>{
                            {"us", {reading("2025-03-19", 4.3, std::nullopt, false)}},
                            {"fr", {reading("2025-03-20", 4.6, 20)}}}));
    // The other app's one reading is 47 days old, so it gets no trend. For the first app "fr" wins
    // with 20 ratings, as the "us" reading has no count.
    std::map<int64_t, RatingTrend> trends = RatingHistory::trends(*rig.db, day("2025-03-20"));
    ASSERT_EQ(trends.size(), 1u);
    EXPECT_EQ(trends.at(*app.id).country, "fr");
}

// Two paths from the same snapshots must agree: the expected rows come from RatingReading::from,
// the actual ones from the migration's SQL run over the saved listings.
TEST(RatingHistoryTest, TheMigrationFillReadsSnapshotsAsTheListingWriteStoresThem) {
    testing::ReadModelRig rig;
    TrackedApp app = rig.app(Store::googlePlay, "com.notes", "Notes", true);
    const std::vector<ListingSnapshot> snapshots = {
        {{{ListingField::rating, "4.5"}, {ListingField::ratingCount, "1200"}}},
        {{{ListingField::rating, "3.25"}}},
        {{{ListingField::rating, "4.0"}, {ListingField::ratingCount, "0"}}},
        {{{ListingField::name, "Notes"}}},
    };
    std::vector<std::string> expected;
    Day on = day("2025-03-01");
    // Each snapshot is saved on its own day, one after the other, so the expected list is already
    // in the day order that the query below sorts by.
    for (const ListingSnapshot& snapshot : snapshots) {
        ListingStore::saveListing(*rig.db, on, *app.id, "us", snapshot,
                                  testvalues::at("2025-03-01 06:00:00.000"), std::nullopt, {}, false,
                                  std::nullopt);
        // Both sides write the rating with std::to_string, so they are compared with six decimals,
        // such as 3.250000, and a missing count reads as NULL.
        if (std::optional<RatingReading> expectedReading = RatingReading::from(on, std::nullopt, snapshot))
            expected.push_back(on.string() + " " + std::to_string(expectedReading->rating) + " " +
                               (expectedReading->count ? std::to_string(*expectedReading->count) : "NULL"));
        on = on.adding(1);
    }
    // Two of the four snapshots give a reading. Fixing the number keeps the comparison from
    // passing on two empty lists.
    ASSERT_EQ(expected.size(), 2u);
    const std::string_view migration = Schema::reviewsRatingsV1;
    // Everything up to the first semicolon is cut off and the rest is run. This relies on that
    // semicolon ending the first statement; one placed earlier, even in an SQL comment, would move
    // the cut.
    const std::string fill(migration.substr(migration.find(';') + 1));
    rig.sql(fill);
    std::vector<std::string> rows = rig.db->read([](SQLiteConnection& c) {
        std::vector<std::string> found;
        c.query("SELECT day, rating, rating_count, exact FROM rating_day ORDER BY day")
            .forEach([&](const SQLiteRow& r) {
                // Readings filled in from snapshots are marked as not exact.
                EXPECT_EQ(r.int64(3), 0);
                found.push_back(r.text(0) + " " + std::to_string(r.real(1)) + " " +
                                (r.isNull(2) ? "NULL" : std::to_string(r.int64(2))));
            });
        return found;
    });
    EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace quorvel
