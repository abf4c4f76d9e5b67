// The lost-ground rule and its movers on a small hand-built database.
#include <gtest/gtest.h>

#include "QuorvelCore/NextSteps/NextSteps.h"
#include "support/NextStepsRig.h"

namespace quorvel {
namespace LostGroundTests {

using testing::NextStepsRig;
using testvalues::day;

const Market us = Market::make(Store::appStore, "us", "en", "143441");

// Two weeks of one keyword: the week before (2025-02-25 .. 2025-03-03) and this week (.. 2025-03-10).
struct LostRig : NextStepsRig {
    // Ranks are laid one per day from the first day of each week. Four values cover 2025-02-25 to
    // 02-28 and 2025-03-04 to 03-07, leaving the last three days of each week without a reading.
    Phrase keyword(const std::string& text, const std::string& since, const std::vector<int64_t>& before,
                   const std::vector<int64_t>& now) {
        const Phrase phrase = trackedOn(mine, us, text, since);
        ranks(mine, phrase, "2025-02-25", before);
        ranks(mine, phrase, "2025-03-04", now);
        return phrase;
    }
    // A new context is made on each call, so a test can add a listing and call again to see its
    // effect.
    std::vector<NextStep> steps() const { return NextSteps::lostGround(context("2025-03-10")); }
};

TEST(LostGround, WhichLossesGiveAStep) {
    struct Case {
        std::string name;
        std::string since;
        std::vector<int64_t> before, now;
        bool step;
    };
    // The first case sits on two limits at once: a median of 50 before and a loss of 5 places. The
    // next two step just past them, with 50.5 before, then a loss of 4.5. Tracking since
    // 2025-02-25 fills both weeks, and one day less gives no step. Three readings this week are
    // too few even for a loss of 20 places.
    const std::vector<Case> cases = {
        {"50 to 55", "2025-02-25", {50, 50, 50, 50}, {55, 55, 55, 55}, true},
        {"50.5 to 60", "2025-02-25", {50, 50, 51, 51}, {60, 60, 60, 60}, false},
        {"45 to 49.5", "2025-02-25", {45, 45, 45, 45}, {49, 49, 50, 50}, false},
        {"tracked twelve days", "2025-02-26", {20, 20, 20, 20}, {40, 40, 40, 40}, false},
        {"three days this week", "2025-02-25", {20, 20, 20, 20}, {40, 40, 40}, false},
    };
    for (const Case& test : cases) {
        // A new rig for each case keeps the ranks of one from counting in the next.
        LostRig rig;
        rig.keyword("collage", test.since, test.before, test.now);
        EXPECT_EQ(rig.steps().size(), test.step ? 1u : 0u) << test.name;
    }
}

TEST(LostGround, WithoutAListingTheStepIsCarried) {
    LostRig rig;
    rig.keyword("collage", "2025-02-25", {20, 20, 20, 20}, {26, 26, 26, 26});
    std::vector<NextStep> steps = rig.steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, "lost|" + std::to_string(*rig.mine.id) + "|collage|carried");
    EXPECT_FALSE(steps[0].placement);
    EXPECT_TRUE(steps[0].drafts.empty());
    // The median of the week before, then that median minus this week's: 20 - 26 = -6. A larger
    // loss gives a lower second value.
    EXPECT_EQ(steps[0].order, (std::vector<double>{20.0, -6.0}));
    EXPECT_EQ(steps[0].title(), "See who passed you on “collage”");

    // The stored listing does not contain "collage", so the same loss now leads to a placement and
    // a draft. The end of the id changes from "carried" to the placement's key, which makes it a
    // different step to anyone comparing ids.
    rig.listing("us", "2025-03-10", "Panda", "Photo editor");
    steps = rig.steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, "lost|" + std::to_string(*rig.mine.id) + "|collage|put:subtitle:collage");
    EXPECT_EQ(steps[0].drafts.size(), 1u);
    ASSERT_TRUE(steps[0].markets[0].weekBefore);
    // The earlier week ends seven days before the report's day, so the two weeks share no day.
    EXPECT_EQ(steps[0].markets[0].weekBefore->days.back(), day("2025-03-03"));
}

TEST(LostGround, MoversAreCompetitorsThatOvertookThenNewEntrants) {
    LostRig rig;
    const Phrase collage = rig.keyword("collage", "2025-02-25", {20, 20, 20, 20}, {26, 26, 26, 26});
    // The name is cut at the colon, so the mover is expected as "Climber".
    const TrackedApp climber = rig.competitor("20", "Climber: Photos");
    const TrackedApp newcomer = rig.competitor("21", "Newcomer");
    const TrackedApp beyond = rig.competitor("22", "Beyond");
    // The rivals are tracked on the same phrase as the app, which gives them ranks to compare in
    // both weeks. The climber goes from 30 to 8 while the app goes from 20 to 26, so it started
    // behind and ended ahead. The newcomer has no rank before, and the third has none now and is
    // left out.
    for (const TrackedApp& rival : {climber, newcomer, beyond})
        rig.track(rival, collage, "2025-02-25");
    rig.ranks(climber, collage, "2025-02-25", {30, 30, 30, 30});
    rig.ranks(climber, collage, "2025-03-04", {8, 8, 8, 8});
    rig.daily(newcomer, collage, "2025-02-25", "2025-02-28", ObservationStatus::notRanked(250));
    rig.ranks(newcomer, collage, "2025-03-04", {12, 12, 13, 13});
    rig.ranks(beyond, collage, "2025-02-25", {30, 30, 30, 30});
    rig.daily(beyond, collage, "2025-03-04", "2025-03-07", ObservationStatus::notRanked(250));
    // Entrants: new in the stored top ten against the list of a week before.
    rig.results(collage, "2025-03-03", {"40", "41", "1"});
    // App 40 was in the older list and is no entrant. App 50 is new in second place and is
    // reported with that rank. Apps 51 to 56 are new as well, but stand below the app itself and
    // are not among the three movers.
    rig.results(collage, "2025-03-10", {"40", "50", "20", "1", "51", "52", "53", "54", "55", "56"});

    const std::vector<NextStep> steps = rig.steps();
    ASSERT_EQ(steps.size(), 1u);
    const std::vector<Mover>& movers = steps[0].markets.at(0).movers;
    ASSERT_EQ(movers.size(), 3u);
    EXPECT_EQ(movers[0], (Mover{"Climber", 30, 8, false}));
    EXPECT_EQ(movers[1], (Mover{"Newcomer", std::nullopt, 13, false}));  // 12.5 rounds away from zero
    EXPECT_EQ(movers[2],
              (Mover{"App 50", std::nullopt, 2, true}));  // the climber and the app are no entrants
}

// Without an older list to compare with, each app in today's list would look new, so none may be
// reported. No competitor is tracked here, which leaves entrants as the one possible source of
// movers.
TEST(LostGround, NoOlderListNoEntrants) {
    LostRig rig;
    const Phrase collage = rig.keyword("collage", "2025-02-25", {20, 20, 20, 20}, {26, 26, 26, 26});
    rig.results(collage, "2025-03-10", {"40", "50"});
    const NextStepsContext context = rig.context("2025-03-10");
    // The day passed is the last of the week read. The two calls therefore end on 2025-03-10 and
    // 2025-03-03, as in the rule's own weeks.
    const WeekRanks now = WeekRanks::read(context.history, *collage.id, day("2025-03-10"), 250);
    const WeekRanks before = WeekRanks::read(context.history, *collage.id, day("2025-03-03"), 250);
    EXPECT_TRUE(NextSteps::movers(context, *collage.id, "collage", "us", now, before).empty());
}

}  // namespace LostGroundTests
}  // namespace quorvel
