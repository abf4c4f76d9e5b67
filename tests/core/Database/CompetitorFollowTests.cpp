// A followed competitor takes the searches the user's own apps of its store already have.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "QuorvelCore/Database/CompetitorFollow.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using testvalues::day;

// The user's App Store app tracks a and b, the Google Play one c, and the competitor already has
// a. Only b is both of its store and missing, so the count share returns is 1.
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
    // Picks the expected day by phrase, so the order of the rows does not matter. The search it
    // already had keeps its start of 2025-02-01; the added one starts on the day given to share.
    for (const TrackingRow& row : rows)
        EXPECT_EQ(row.since, row.phrase.id == a.id ? day("2025-02-01") : day("2025-03-14"));
    // A second share finds nothing missing and returns 0, even on a later day.
    EXPECT_EQ(CompetitorFollow::share(other, day("2025-03-15"), *db), 0);
    // An app that was never stored, and so has no id, gets nothing and raises no error.
    EXPECT_EQ(CompetitorFollow::share(TrackedApp{}, day("2025-03-15"), *db), 0);
}

// An app stored without its searches (a follow cut between its two writes) is measured on nothing: it
// is not followed, so that following it again shares the searches.
TEST(CompetitorFollowFollowed, AnAppMeasuredOnNothingIsNotFollowedWhileTheUsersAppsTrackSomething) {
    struct Case {
        const char* what;
        // Runs after the common setup, once mine and measured track the search and cut tracks
        // none.
        std::function<void(QuorvelDatabase&, const TrackedApp& mine, const TrackedApp& cut)> arrange;
        std::set<std::string> followed;
    } cases[] = {
        {"your app tracks a search, the other app none",
         [](QuorvelDatabase&, const TrackedApp&, const TrackedApp&) {},
         {"2"}},
        {"both get the search",
         [](QuorvelDatabase& db, const TrackedApp&, const TrackedApp& cut) {
             EXPECT_EQ(CompetitorFollow::share(cut, day("2025-03-14"), db), 1);
         },
         {"2", "3"}},
        {"nothing tracked by your app of the store: nothing to share, all followed",
         [](QuorvelDatabase& db, const TrackedApp& mine, const TrackedApp&) {
             // Only the App Store app loses its search; the Google Play one still tracks its own.
             // That leaves cut followed, so the rule looks at the user's apps of the asked store
             // alone.
             for (const TrackingRow& row : db.trackings(*mine.id))
                 db.untrack(*mine.id, *row.phrase.id);
         },
         {"2", "3"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
        const TrackedApp mine = db->upsert(TrackedApp{std::nullopt, Store::appStore, "1", "Mine", true, {}});
        const TrackedApp mineOnPlay =
            db->upsert(TrackedApp{std::nullopt, Store::googlePlay, "com.mine", "Mine", true, {}});
        const TrackedApp measured =
            db->upsert(TrackedApp{std::nullopt, Store::appStore, "2", "Measured", false, {}});
        const TrackedApp cut = db->upsert(TrackedApp{std::nullopt, Store::appStore, "3", "Cut", false, {}});
        // Belongs to a third store, so "4" stays out of the answer even in the last case, where
        // the App Store competitor without searches counts as followed.
        db->upsert(TrackedApp{std::nullopt, Store::mac, "4", "On the Mac", false, {}});
        const int64_t concept_ = *db->addConcept("notes").id;
        const Phrase us = db->addPhrase(concept_, Market::appStore("us", "en"), "notes");
        const Phrase play = db->addPhrase(concept_, Market::googlePlay("us", "en"), "notes");
        db->track(*mine.id, *us.id, day("2025-01-01"));
        db->track(*mineOnPlay.id, *play.id, day("2025-01-01"));
        db->track(*measured.id, *us.id, day("2025-01-01"));
        test.arrange(*db, mine, cut);
        EXPECT_EQ(CompetitorFollow::followed(Store::appStore, *db), test.followed);
        // The only Google Play app is the user's own, and an own app is not listed as followed,
        // though it tracks a search.
        EXPECT_TRUE(CompetitorFollow::followed(Store::googlePlay, *db).empty());
    }
}

}  // namespace
}  // namespace quorvel
