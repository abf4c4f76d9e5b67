// How far the first measuring pass has got, read from a small hand-built database.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Measurement/FirstMeasurement.h"
#include "QuorvelCore/Records/Listings/ListingSnapshot.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "support/RecordBuilders.h"
#include "support/Values.h"

namespace quorvel {
namespace FirstMeasurementTests {

using testing::observationOf;
using testvalues::at;
using testvalues::day;
using Phase = FirstMeasurement::Phase;

// Fills an in-memory database by hand and reads back how far the first measuring pass has got on
// this one day. The fixture's helpers write trackings, observations, listings and canary records,
// and its read() asks for the progress of a given list of apps. Trackings of those apps set what
// is expected (listings, markets, searches); the other rows count as done only where they match
// such a tracking. The last test needs no database and derives the phase from the bare counts.
const Day today = day("2025-06-02");

class FirstMeasurementTest : public ::testing::Test {
  protected:
    // Must stay declared before the apps, whose initializers already store rows through it.
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    TrackedApp mine = db->upsert(TrackedApp{std::nullopt, Store::appStore, "111", "Panda Notes", true, {}});
    TrackedApp second =
        db->upsert(TrackedApp{std::nullopt, Store::appStore, "222", "Panda Notes Pro", true, {}});
    // No test passes this stored app to read(), so its trackings, listings and observations must
    // leave the progress unchanged.
    TrackedApp stranger = db->upsert(TrackedApp{std::nullopt, Store::appStore, "333", "Other", false, {}});

    // Each call adds a concept of its own, so two phrases never share one. The returned phrase
    // carries the id that track() and observe() need.
    Phrase phrase(const std::string& text, const std::string& country, Store store = Store::appStore) const {
        const Concept idea = db->addConcept(text);
        return db->addPhrase(*idea.id, Market::on(store, country, "en"), text);
    }
    void track(const TrackedApp& app, const Phrase& tracked, Day since = day("2025-06-01")) const {
        db->track(*app.id, *tracked.id, since);
    }
    // By default this is sample 0, the only sample the progress counts, with rank 4. The stamp
    // sets just the time of the observation; its day is today in each case.
    void observe(const TrackedApp& app, const Phrase& searched, const std::string& stamp, int64_t sample = 0,
                 ObservationStatus status = ObservationStatus::measured(4)) const {
        ObservationStore::record(
            *db, observationOf(today, *app.id, *searched.id, sample, std::move(status), at(stamp)));
    }
    void listing(const TrackedApp& app, const std::string& country) const {
        ListingStore::saveSnapshot(*db, today, *app.id, country,
                                   ListingSnapshot{{{ListingField::name, app.name}}},
                                   at("2025-06-02 06:00:00.000"));
    }
    void check(const std::string& market) const {
        CanaryStore::recordCanary(
            *db, CanaryRecord{today, market, "crosscheck", true, "", at("2025-06-02 06:01:00.000")});
    }
    // The limit of 10 is above the five phrases of the largest test, so the list of latest results
    // comes back uncut unless a test asks for less.
    FirstMeasurement read(std::vector<TrackedApp> apps, int64_t latest = 10) const {
        return FirstMeasurement::read(*db, apps, today, latest);
    }
};

// A check of ios:us is stored, but no tracking uses that market, so even the count of checked
// markets stays at zero and the result equals a default-built progress.
TEST_F(FirstMeasurementTest, NothingTrackedIsTheEmptyProgress) {
    check("ios:us");
    EXPECT_EQ(read({mine}), FirstMeasurement());
    EXPECT_EQ(read({mine}).phase(), Phase::reading);

    // A tracking that starts after the day, or of an app not followed here, does not count either.
    const Phrase notes = phrase("notes", "us");
    // Starts on 2025-06-03, one day after the day being read.
    track(mine, notes, day("2025-06-03"));
    track(stranger, notes);
    observe(stranger, notes, "2025-06-02 07:00:00.000");
    EXPECT_EQ(read({mine}), FirstMeasurement());
    // Apps without id are left out.
    EXPECT_EQ(read({TrackedApp{std::nullopt, Store::appStore, "333", "Other", false, {}}}),
              FirstMeasurement());
}

// Two phrases in two countries make two expected listings, two markets and two searches, and one
// of each is done. Each surplus row below would raise a count if rows were counted without being
// matched to a tracking.
TEST_F(FirstMeasurementTest, CountsListingsMarketsAndSearches) {
    const Phrase us = phrase("notes", "us");
    const Phrase gb = phrase("journal", "gb");
    track(mine, us);
    track(mine, gb, today);  // starting on the day itself counts
    listing(mine, "us");
    listing(stranger, "gb");  // another app's listing
    check("ios:us");
    check("ios:us");  // two records of one market count once
    check("ios:jp");  // a market no tracking uses
    // A search that ended without a rank is a finished search too: it counts as searched and
    // appears among the latest results.
    observe(mine, us, "2025-06-02 07:00:00.000", 0, ObservationStatus::notRanked(250));

    const FirstMeasurement progress = read({mine});
    EXPECT_EQ(progress.listings, 2);
    EXPECT_EQ(progress.listingsRead, 1);
    EXPECT_EQ(progress.markets, 2);
    EXPECT_EQ(progress.checked, 1);
    EXPECT_EQ(progress.searches, 2);
    EXPECT_EQ(progress.searched, 1);
    EXPECT_EQ(progress.latest,
              (std::vector<FirstMeasurement::Result>{
                  {"notes", us.market, ObservationStatus::notRanked(250), at("2025-06-02 07:00:00.000")}}));
    EXPECT_EQ(progress.phase(), Phase::searching);
}

// Listings are counted per app and country, searches per phrase and markets per market, so two
// apps on one phrase give 2, 1 and 1. Of the two results the one from 07:05 is kept, rank 2
// instead of 9. The phase is firstPassDone with one search of one, although no listing and no
// market check was stored.
TEST_F(FirstMeasurementTest, APhraseOfTwoAppsCountsOnceWithTheNewerResult) {
    const Phrase notes = phrase("notes", "us");
    track(mine, notes);
    track(second, notes);
    observe(mine, notes, "2025-06-02 07:00:00.000", 0, ObservationStatus::measured(9));
    observe(second, notes, "2025-06-02 07:05:00.000", 0, ObservationStatus::measured(2));

    const FirstMeasurement progress = read({mine, second});
    EXPECT_EQ(progress.listings, 2);  // one listing per app in the country
    EXPECT_EQ(progress.markets, 1);
    EXPECT_EQ(progress.searches, 1);
    EXPECT_EQ(progress.searched, 1);
    ASSERT_EQ(progress.latest.size(), 1u);
    EXPECT_EQ(progress.latest[0].status, ObservationStatus::measured(2));
    EXPECT_EQ(progress.latest[0].at, at("2025-06-02 07:05:00.000"));
    EXPECT_EQ(progress.phase(), Phase::firstPassDone);
}

// Samples 1 and 2 and the final one belong to later passes or to the day's result; only sample 0
// shows that the first pass reached a phrase. With nothing counted, the phase stays at reading
// despite five stored observations.
TEST_F(FirstMeasurementTest, OnlyFirstSamplesOfTheAppsOnTheirPhrasesCount) {
    const Phrase notes = phrase("notes", "us");
    const Phrase other = phrase("diary", "us");
    track(mine, notes);
    track(stranger, other);
    observe(mine, notes, "2025-06-02 08:00:00.000", 1);
    observe(mine, notes, "2025-06-02 09:00:00.000", 2);
    observe(mine, notes, "2025-06-02 10:00:00.000", RankObservation::final);
    observe(stranger, notes, "2025-06-02 07:00:00.000");  // another app
    observe(mine, other, "2025-06-02 07:00:00.000");      // a phrase it does not track

    const FirstMeasurement progress = read({mine});
    EXPECT_EQ(progress.searches, 1);
    EXPECT_EQ(progress.searched, 0);
    EXPECT_TRUE(progress.latest.empty());
    EXPECT_EQ(progress.phase(), Phase::reading);
}

// Results come newest first: the two from 07:09, then bravo at 07:03, charlie at 07:01 and alpha
// at 07:00. A limit of 0 gives an empty list, not an unlimited one.
TEST_F(FirstMeasurementTest, LatestKeepsTheNewestResults) {
    std::vector<Phrase> phrases;
    for (const std::string text : {"alpha", "bravo", "charlie", "delta", "echo"}) {
        phrases.push_back(phrase(text, "us"));
        track(mine, phrases.back());
    }
    // Measured out of order; delta and echo at the same instant keep the database's order.
    observe(mine, phrases[0], "2025-06-02 07:00:00.000");
    observe(mine, phrases[3], "2025-06-02 07:09:00.000");
    observe(mine, phrases[1], "2025-06-02 07:03:00.000");
    observe(mine, phrases[4], "2025-06-02 07:09:00.000");
    observe(mine, phrases[2], "2025-06-02 07:01:00.000");

    EXPECT_TRUE(read({mine}, 0).latest.empty());
    const std::vector<FirstMeasurement::Result> three = read({mine}, 3).latest;
    ASSERT_EQ(three.size(), 3u);
    const std::vector<FirstMeasurement::Result> all = read({mine}, 10).latest;
    ASSERT_EQ(all.size(), 5u);
    // The shorter list must be the head of the longer one, so the limit may neither cut before
    // sorting nor change the order of the tied pair.
    EXPECT_EQ(std::vector(all.begin(), all.begin() + 3), three);
    std::vector<std::string> order;
    for (const FirstMeasurement::Result& result : all)
        order.push_back(result.phrase);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(std::vector(order.begin() + 2, order.end()),
              (std::vector<std::string>{"bravo", "charlie", "alpha"}));
    // Compared as a set, since the test does not fix which of the two equal times comes first.
    EXPECT_EQ(std::set<std::string>(order.begin(), order.begin() + 2),
              (std::set<std::string>{"delta", "echo"}));
}

// With the canary table gone the market checks cannot be counted. The error has to reach the
// caller, because a count of zero would look like real progress.
TEST_F(FirstMeasurementTest, ADatabaseErrorIsThrown) {
    const Phrase notes = phrase("notes", "us");
    track(mine, notes);
    db->write([](SQLiteConnection& connection) { connection.execute("DROP TABLE canary"); });
    EXPECT_THROW(read({mine}), SQLiteError);
}

// Searches outweigh checks: with 0 checked and 1 of 4 searched the phase is already searching. The
// pass is done once searched reaches searches, also when it goes beyond, as with 5 of 4. With 0 of
// 0 that comparison would hold too, yet the phase must stay reading, or checking after a first
// check.
TEST(FirstMeasurementPhase, FollowsTheCounts) {
    struct Case {
        int64_t checked, searched, searches;
        Phase phase;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, Phase::reading},   {1, 0, 0, Phase::checking},      {1, 0, 4, Phase::checking},
        {0, 1, 4, Phase::searching}, {2, 4, 4, Phase::firstPassDone}, {0, 5, 4, Phase::firstPassDone},
    };
    for (const Case& test : cases) {
        FirstMeasurement progress;
        progress.checked = test.checked;
        progress.searched = test.searched;
        progress.searches = test.searches;
        EXPECT_EQ(progress.phase(), test.phase)
            << test.checked << " " << test.searched << "/" << test.searches;
    }
}

}  // namespace FirstMeasurementTests
}  // namespace quorvel
