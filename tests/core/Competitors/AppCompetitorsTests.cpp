// Which tracked apps compete with an own app: the top-ten places over the last 90 days on the own
// app's phrases (in the stored results by store id, or by the candidate's own final rank) and the
// recorded links.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Competitors/AppCompetitors.h"
#include "QuorvelCore/Database/CompetitorStore.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testvalues::day;
using S = ObservationStatus;

// Places a rival in stored results, observed ranks or recorded links and checks which apps then
// count as competitors of an own app. World holds the apps, phrases and the closing day of the
// window; it serves both as the base of the fixture and as a value the table test builds anew for
// every case. The rig must stay the first member, because the members after it are created through
// it in declaration order. The same answers are read for one own app through of() and for several
// together through read().
struct World {
    testing::ReadModelRig rig;
    const Market us = Market::appStore("us", "en");
    TrackedApp mine = rig.app(Store::appStore, "111", "Notes", true);
    TrackedApp rival = rig.app(Store::appStore, "999", "Rival");
    Phrase tracked = rig.trackedOn(mine, us, "notes", "2025-01-01");
    // Same market as the tracked phrase, so a case that uses it differs only in that no own app
    // tracks it.
    Phrase untracked = rig.phrase(us, "memo");
    // The window ends on this day and includes it. Its first day is 2025-04-02: 29 days of April,
    // 31 of May and 30 of June make 90.
    const std::string today = "2025-06-30";

    // The set holds database ids, not store ids, which is why the expectations use *rival.id and
    // not "999".
    std::set<int64_t> competitors() const { return AppCompetitors::of(mine, *rig.db, day(today)); }
};

class AppCompetitorsTest : public ::testing::Test, protected World {};

// Each case leaves the rival in a place; a competitor only when it counts.
TEST_F(AppCompetitorsTest, OnlyATopTenPlaceOnAnOwnPhraseWithinTheWindowCounts) {
    struct Case {
        const char* name;
        // Takes the world as an argument rather than capturing one, so a row built once can act on
        // the world made later for its case.
        std::function<void(World&)> place;
        bool competes;
    };
    // Limits are tested from both sides: place 10 and 11, final rank 10 and 11, 2 April and 1
    // April. A limit moved by one makes a row fail.
    const std::vector<Case> cases = {
        {"nothing", [](World&) {}, false},
        {"tenth in today's results",
         [](World& t) {
             // The place is the position in the list: nine ids stand before 999, the rival's store
             // id, so it is tenth.
             t.rig.results(t.tracked, "2025-06-30", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "999"});
         },
         true},
        {"eleventh in the results",
         [](World& t) {
             // Ten ids stand before the rival here, which makes it eleventh.
             t.rig.results(t.tracked, "2025-06-30",
                           {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "999"});
         },
         false},
        {"first on the window's first day", [](World& t) { t.rig.results(t.tracked, "2025-04-02", {"999"}); },
         true},
        {"first the day before the window", [](World& t) { t.rig.results(t.tracked, "2025-04-01", {"999"}); },
         false},
        {"first on a phrase the own app does not track",
         [](World& t) { t.rig.results(t.untracked, "2025-06-30", {"999"}); }, false},
        {"another store id first", [](World& t) { t.rig.results(t.tracked, "2025-06-30", {"998"}); }, false},
        {"its own final rank 10",
         [](World& t) { t.rig.observe(t.rival, t.tracked, "2025-06-29", S::measured(10)); }, true},
        {"its own final rank 11",
         [](World& t) { t.rig.observe(t.rival, t.tracked, "2025-06-29", S::measured(11)); }, false},
        {"rank 3 in a sample only",
         [](World& t) { t.rig.observe(t.rival, t.tracked, "2025-06-30", S::measured(3), 0); }, false},
        {"a suspect rank 3",
         [](World& t) { t.rig.observe(t.rival, t.tracked, "2025-06-29", S::suspect("canary", 3)); }, false},
        {"rank 2 on an untracked phrase",
         [](World& t) { t.rig.observe(t.rival, t.untracked, "2025-06-29", S::measured(2)); }, false},
        {"rank 2 the day before the window",
         [](World& t) { t.rig.observe(t.rival, t.tracked, "2025-04-01", S::measured(2)); }, false},
        {"a recorded link",
         [](World& t) {
             // The link dates from January, long before the window opens, and still counts: links
             // are not bound to the 90 days. The competitor's id goes first, the own app's second.
             CompetitorStore::recordCompetitor(*t.rig.db, *t.rival.id, *t.mine.id, day("2025-01-01"));
         },
         true},
    };
    for (const Case& c : cases) {
        // A new world for each row, since a place left by an earlier row would make the rival a
        // competitor in the later ones.
        World fresh;
        c.place(fresh);
        // Compares the whole set, so an own app or a stray id in it fails the case as well as a
        // missing rival.
        EXPECT_EQ(fresh.competitors(), c.competes ? std::set<int64_t>{*fresh.rival.id} : std::set<int64_t>{})
            << c.name;
        // The own app's set alone, as the whole reading with the shared counts has it.
        EXPECT_EQ(fresh.competitors(),
                  AppCompetitors::read(*fresh.rig.db, fresh.rig.db->apps(), {fresh.mine}, day(fresh.today))
                      .competitors(fresh.mine))
            << c.name;
    }
}

// Both apps carry the store id 999. The Play app is even given rank 1 on the App Store phrase, yet
// only the App Store rival, found through the result list, is in the set.
TEST_F(AppCompetitorsTest, AnAppOfAnotherStoreNeverCompetes) {
    TrackedApp play = rig.app(Store::googlePlay, "999", "Rival on Play");
    rig.results(tracked, "2025-06-30", {"999"});
    rig.observe(play, tracked, "2025-06-30", S::measured(1));
    EXPECT_EQ(competitors(), std::set<int64_t>{*rival.id});
}

TEST_F(AppCompetitorsTest, ACompetitorBelongsToTheOwnAppItSharesMostKeywordsWith) {
    TrackedApp second = rig.app(Store::appStore, "222", "Notes Pro", true);
    Phrase both = rig.trackedOn(second, us, "jot", "2025-01-01");
    rig.track(second, tracked, "2025-01-01");
    Phrase solo = rig.trackedOn(mine, us, "todo", "2025-01-01");
    TrackedApp other = rig.app(Store::appStore, "888", "Other");
    rig.results(tracked, "2025-06-30", {"999"});
    rig.results(solo, "2025-06-30", {"888"});
    rig.results(both, "2025-06-30", {"999", "888"});
    CompetitorStore::recordCompetitor(*rig.db, *other.id, *mine.id, day("2025-01-01"));

    const AppCompetitors read = AppCompetitors::read(*rig.db, day(today));
    // byApp does not divide the competitors up: both stand under both own apps, and only owners
    // settles on one of them.
    EXPECT_EQ(read.byApp.at(*mine.id), (std::set<int64_t>{*rival.id, *other.id}));
    EXPECT_EQ(read.byApp.at(*second.id), (std::set<int64_t>{*rival.id, *other.id}));
    // The rival shares two keywords with the second app and one with the first; the other shares one
    // with each and is linked to the first.
    EXPECT_EQ(read.owners.at(*rival.id), *second.id);
    // One shared keyword with each own app is a tie, and the recorded link decides it.
    EXPECT_EQ(read.owners.at(*other.id), *mine.id);
    EXPECT_TRUE(read.unattached.empty());
    // Asked about a competitor instead of an own app, the reading leaves out the app itself: of
    // rival and other, only other remains.
    EXPECT_EQ(read.competitors(rival), std::set<int64_t>{*other.id});
}

}  // namespace
}  // namespace quorvel
