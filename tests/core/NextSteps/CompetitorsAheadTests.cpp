// The competitors-ahead rule on a small hand-built database.
#include <gtest/gtest.h>

#include "QuorvelCore/NextSteps/NextSteps.h"
#include "support/NextStepsRig.h"

namespace quorvel {
namespace CompetitorsAheadTests {

using testing::NextStepsRig;
using testvalues::day;

const Market us = Market::make(Store::appStore, "us", "en", "143441");

// The app not ranked on "collage" today; its listing in the United States.
struct AheadRig : NextStepsRig {
    // The app has today's reading without a rank, and its listing says neither collage nor
    // anything close to it. Only a competitor is needed for the rule to have something to propose.
    AheadRig() {
        collage = trackedOn(mine, us, "collage", "2025-03-01");
        observe(mine, collage, "2025-03-10", ObservationStatus::notRanked(250));
        listing("us", "2025-03-10", "Panda", "Photo editor");
    }
    Phrase collage;
    // Adds a competitor that tracks the same keyword. With nullopt no reading is stored for it.
    // The app is returned so that a test can track it in further markets.
    TrackedApp rivalOn(const std::string& storeID, const std::string& name,
                       std::optional<ObservationStatus> status) {
        const TrackedApp rival = competitor(storeID, name);
        track(rival, collage, "2025-03-01");
        if (status)
            observe(rival, collage, "2025-03-10", *status);
        return rival;
    }
    std::vector<NextStep> steps() const { return NextSteps::competitorsAhead(context("2025-03-10")); }
};

TEST(CompetitorsAhead, NoCompetitorNoStep) {
    AheadRig rig;
    EXPECT_TRUE(rig.steps().empty());
}

TEST(CompetitorsAhead, HowManyCompetitorsMustBeAhead) {
    struct Case {
        std::string name;
        std::vector<ObservationStatus> statuses;
        bool step;
    };
    // The first two cases fix the rank limit: tenth counts as ahead, eleventh does not. The last
    // two show that one competitor ahead is enough when it is the only one followed, but not when
    // two are.
    const std::vector<Case> cases = {
        {"one followed, tenth", {ObservationStatus::measured(10)}, true},
        {"one followed, eleventh", {ObservationStatus::measured(11)}, false},
        {"two followed, one ahead",
         {ObservationStatus::measured(3), ObservationStatus::notRanked(250)},
         false},
        {"two followed, both ahead", {ObservationStatus::measured(3), ObservationStatus::measured(7)}, true},
    };
    for (const Case& test : cases) {
        // A new rig for each case, since competitors left from an earlier case would change how
        // many are followed.
        AheadRig rig;
        for (size_t i = 0; i < test.statuses.size(); ++i)
            rig.rivalOn(std::to_string(20 + i), "Rival " + std::to_string(i), test.statuses[i]);
        EXPECT_EQ(rig.steps().size(), test.step ? 1u : 0u) << test.name;
    }
}

TEST(CompetitorsAhead, AStepNamesTheRivalsAndProposesTheKeywordField) {
    AheadRig rig;
    // Zeta is added before Alpha at the same rank, so the order checked below can't come from the
    // order of insertion.
    rig.rivalOn("20", "Zeta: Collage", ObservationStatus::measured(4));
    rig.rivalOn("21", "Alpha", ObservationStatus::measured(4));
    // A failed reading falls back to the stored results: eighth there.
    rig.rivalOn("22", "Collage", ObservationStatus::failed(FailureReason::transient));
    // App 22 is the eighth id in the list, which gives it rank 8. That is within the first ten, so
    // it counts as a rival despite the failed reading.
    rig.results(rig.collage, "2025-03-10", {"30", "31", "32", "33", "34", "35", "36", "22"});
    const std::vector<NextStep> steps = rig.steps();
    ASSERT_EQ(steps.size(), 1u);
    const NextStep& step = steps[0];
    // The id carries the app, the keyword and the placement, here a put of collage into the
    // keywords slot. A different placement would therefore give a different id.
    EXPECT_EQ(step.id, "ahead|" + std::to_string(*rig.mine.id) + "|collage|put:keywords:collage");
    // Three rivals ahead, negated, followed by 4, the rank that Alpha and Zeta share.
    EXPECT_EQ(step.order, (std::vector<double>{-3.0, 4.0}));
    const std::vector<SerpPlace>& rivals = step.markets.at(0).rivals;
    // The entries are indexed without a bounds check below, so the size has to be right first.
    ASSERT_EQ(rivals.size(), 3u);
    EXPECT_EQ(rivals[0].name, "Alpha");  // equal ranks in name order
    EXPECT_EQ(rivals[1].name, "Zeta");
    EXPECT_EQ(rivals[2].name, "Collage");  // its short name is the keyword: its full name
    EXPECT_EQ(rivals[2].rank, 8);
    EXPECT_EQ(step.markets[0].status, ObservationStatus::notRanked(250));
    // One market leads to one draft.
    ASSERT_EQ(step.drafts.size(), 1u);
    EXPECT_FALSE(step.drafts[0].fields.at(0).live);  // no keyword field known
    EXPECT_EQ(step.title(), "Add “collage” to your keyword field");
}

TEST(CompetitorsAhead, AWordIsProposedOnceForTheKeywordFieldOfALocale) {
    AheadRig rig;
    // Ranked second on the keyword in the United States, this competitor is the only one followed,
    // so it is enough by itself in each market.
    const TrackedApp rival = rig.rivalOn("20", "Rival", ObservationStatus::measured(2));
    // Great Britain and Ireland share the en-GB listing; the United States has its own.
    for (const std::string country : {"gb", "ie"}) {
        // Each country gets its own phrase for the same text, with its own tracking and readings.
        const Phrase phrase = rig.phraseOf("collage", Market::on(Store::appStore, country, "en"), "collage");
        rig.track(rig.mine, phrase, "2025-03-01");
        rig.track(rival, phrase, "2025-03-01");
        // The app's latest reading is a day older than the rival's. The step must still be made,
        // and the checks below expect each reading to keep its own day.
        rig.observe(rig.mine, phrase, "2025-03-09",
                    ObservationStatus::notRanked(250));  // yesterday's reading
        rig.observe(rival, phrase, "2025-03-10", ObservationStatus::measured(5));
        rig.listing(country, "2025-03-10", "Panda", "Photo editor");
    }
    const std::vector<NextStep> steps = rig.steps();
    ASSERT_EQ(steps.size(), 1u);
    // Ireland is left out because its edit would go into the en-GB keyword field that Great
    // Britain already covers. That leaves two countries and two drafts, one for each locale.
    EXPECT_EQ(steps[0].countries, (std::vector<std::string>{"us", "gb"}));
    EXPECT_EQ(steps[0].markets[1].day, day("2025-03-09"));
    EXPECT_EQ(steps[0].markets[1].rivals.at(0).day, day("2025-03-10"));
    EXPECT_EQ(steps[0].drafts.size(), 2u);
}

}  // namespace CompetitorsAheadTests
}  // namespace quorvel
