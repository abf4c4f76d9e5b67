// A followed competitor takes the searches the user's own apps of its store already have.
#include <gtest/gtest.h>

#include <memory>

#include "QuorvelCore/Competitors/CompetitorFollow.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// The own App Store app tracks a and b, the own Google Play app tracks c, and the competitor
// already has a. So one search is missing, b: c belongs to the other store and must not be added.
TEST(CompetitorFollowShare, AddsOnlyTheMissingSearchesOfItsStore) {
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    const TrackedApp mine = db->upsert(TrackedApp{std::nullopt, Store::appStore, "1", "Mine", true, {}});
    const TrackedApp mineOnPlay =
        db->upsert(TrackedApp{std::nullopt, Store::googlePlay, "com.mine", "Mine", true, {}});
    const TrackedApp other = db->upsert(TrackedApp{std::nullopt, Store::appStore, "2", "Other", false, {}});
    const int64_t concept_ = *db->addConcept("notes").id;
    const Phrase a = db->addPhrase(concept_, Market::appStore("us", "en"), "notes");
    const Phrase b = db->addPhrase(concept_, Market::appStore("fr", "fr"), "notes");
    const Phrase c = db->addPhrase(concept_, Market::googlePlay("us", "en"), "notes");
    db->track(*mine.id, {*a.id, *b.id}, day("2025-01-01"));
    db->track(*mineOnPlay.id, *c.id, day("2025-01-01"));
    db->track(*other.id, *a.id, day("2025-02-01"));

    EXPECT_EQ(CompetitorFollow::share(other, day("2025-03-14"), *db), 1);
    const std::vector<TrackingRow> rows = db->trackings(*other.id);
    ASSERT_EQ(rows.size(), 2u);
    // The row for a keeps its earlier start, and the added row starts on the day passed in, so
    // sharing must not rewrite a start day already stored.
    for (const TrackingRow& row : rows)
        EXPECT_EQ(row.since, row.phrase.id == a.id ? day("2025-02-01") : day("2025-03-14"));
    // A second call on a later day finds nothing missing and gives 0. An app built with defaults,
    // which was never stored, gives 0 as well.
    EXPECT_EQ(CompetitorFollow::share(other, day("2025-03-15"), *db), 0);
    EXPECT_EQ(CompetitorFollow::share(TrackedApp{}, day("2025-03-15"), *db), 0);
}

}  // namespace
}  // namespace quorvel
