// Who stood in the first ten places of a set of phrases over a span, read in one statement each.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuorvelCore/Database/CompetitorStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/TopTen.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testvalues::day;
using S = ObservationStatus;

// A page of eleven store ids, the given one at that place and fillers around it.
std::vector<std::string> pageWith(const std::string& id, int place) {
    // Places count from 1, and the eleventh entry lies just outside a top ten. The given id
    // replaces the filler of its place: pageWith("200", 10) holds filler1 to filler9, "200" and
    // filler11, but no filler10.
    std::vector<std::string> ids;
    for (int i = 1; i <= 11; ++i)
        ids.push_back(i == place ? id : "filler" + std::to_string(i));
    return ids;
}

// Members are built in declaration order, so the rig has to stay first and the market and apps
// ahead of the phrases that use them. GoogleTest makes a new fixture for each test, so rows
// written by one are not seen by another.
class TopTenTest : public ::testing::Test {
  protected:
    testing::ReadModelRig rig;
    const Market us = Market::appStore("us", "en");
    TrackedApp mine = rig.app(Store::appStore, "100", "Mine", true);
    TrackedApp rival = rig.app(Store::appStore, "200", "Rival");
    Phrase notes = rig.trackedOn(mine, us, "notes", "2025-01-01");
    Phrase memo = rig.trackedOn(mine, us, "memo", "2025-01-01");
    Phrase todo = rig.trackedOn(mine, us, "todo", "2025-01-01");
    const Day from = day("2025-02-01");
    const Day to = day("2025-02-28");

    // The ids are optionals and are dereferenced unchecked, which relies on the rig handing back
    // phrases that are already stored.
    std::set<int64_t> all() const { return {*notes.id, *memo.id, *todo.id}; }
};

// The pages on the two end days prove that both ends count, and those one day outside prove that
// nothing beyond them does. Store id "700" at place 11 and the missing filler11 mark the lower
// edge of the ten.
TEST_F(TopTenTest, ResultPagesGiveTheStoreIDsInTheFirstTenPlacesOfTheSpanBothEndsIncluded) {
    rig.results(notes, "2025-02-01", pageWith("200", 10));  // first day, place 10
    rig.results(notes, "2025-02-28", pageWith("300", 1));   // last day
    rig.results(notes, "2025-02-15", pageWith("700", 11));  // eleventh place only
    rig.results(notes, "2025-01-31", pageWith("400", 1));   // the day before
    rig.results(notes, "2025-03-01", pageWith("500", 1));   // the day after
    rig.results(memo, "2025-03-02", pageWith("200", 1));    // only after the span
    rig.results(todo, "2025-02-10", pageWith("600", 3));    // not asked for

    const std::map<int64_t, std::set<std::string>> found =
        topTenApps(*rig.db, from, to, {*notes.id, *memo.id});

    ASSERT_EQ(found.size(), 1u) << "a phrase without a top ten in the span is absent, not an empty set";
    std::set<std::string> expected{"200", "300"};
    // The fillers add up across pages: the one with "200" at place 10 lacks filler10, but the one
    // with "300" at place 1 supplies filler2 to filler10.
    for (int i = 1; i <= 10; ++i)
        expected.insert("filler" + std::to_string(i));
    EXPECT_EQ(found.at(*notes.id), expected);
}

// Ranks 10 and 11 sit on either side of the limit. The rows without a measured status must not
// count either, even the suspect one that carries a 3.
TEST_F(TopTenTest, MeasuredRanksGiveTheAppsWhoseFinalValueOfADayWasTenOrBetter) {
    rig.observe(rival, notes, "2025-02-05", S::measured(10));
    rig.observe(mine, notes, "2025-02-28", S::measured(1));
    rig.observe(mine, memo, "2025-02-05", S::measured(11));
    rig.observe(mine, memo, "2025-02-06", S::measured(2), 0);  // a sample, not the day's value
    rig.observe(rival, memo, "2025-03-01", S::measured(1));    // after the span
    rig.observe(rival, todo, "2025-02-05", S::notRanked(200));
    rig.observe(mine, todo, "2025-02-05", S::suspect("jump", 3));

    const std::map<int64_t, std::set<int64_t>> found = topTenResults(*rig.db, from, to, all());

    EXPECT_EQ(found, (std::map<int64_t, std::set<int64_t>>{{*notes.id, {*rival.id, *mine.id}}}));
}

TEST_F(TopTenTest, NoPhraseIDsGiveAnEmptyMap) {
    rig.results(notes, "2025-02-01", pageWith("200", 1));
    rig.observe(rival, notes, "2025-02-05", S::measured(1));

    EXPECT_TRUE(topTenApps(*rig.db, from, to, {}).empty());
    EXPECT_TRUE(topTenResults(*rig.db, from, to, {}).empty());
}

// The phrase-keyed reads hold what the app-keyed one finds, seen from the other side.
TEST_F(TopTenTest, TheyAgreeWithTheAppKeyedRead) {
    rig.results(notes, "2025-02-03", pageWith("200", 4));
    rig.results(memo, "2025-02-04", pageWith("100", 9));
    rig.results(todo, "2025-02-05", pageWith("200", 11));
    rig.observe(rival, todo, "2025-02-06", S::measured(7));
    rig.observe(mine, notes, "2025-02-07", S::measured(12));
    rig.observe(mine, todo, "2025-01-20", S::measured(1));

    const auto byApps = topTenApps(*rig.db, from, to, all());
    const auto byResults = topTenResults(*rig.db, from, to, all());
    // Both apps start with an empty set, so each has its key even if the loops below were to
    // insert nothing.
    std::map<int64_t, std::set<int64_t>> inverted{{*mine.id, {}}, {*rival.id, {}}};
    for (const TrackedApp& app : {mine, rival}) {
        for (const auto& [phrase, storeIDs] : byApps)
            if (storeIDs.count(app.storeID))
                inverted[*app.id].insert(phrase);
        for (const auto& [phrase, appIDs] : byResults)
            if (appIDs.count(*app.id))
                inverted[*app.id].insert(phrase);
    }

    EXPECT_EQ(inverted, CompetitorStore::topTenPhrases(*rig.db, {mine, rival}, from, to));
    // The sets written by hand keep the comparison above from passing when both sides are wrong in
    // the same way.
    EXPECT_EQ(inverted.at(*rival.id), (std::set<int64_t>{*notes.id, *todo.id}));
    EXPECT_EQ(inverted.at(*mine.id), (std::set<int64_t>{*memo.id}));
}

}  // namespace
}  // namespace quorvel
