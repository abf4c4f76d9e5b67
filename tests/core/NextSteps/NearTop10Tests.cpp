// The near-top-ten rule on a small hand-built database.
#include <gtest/gtest.h>

#include "QuorvelCore/NextSteps/NextSteps.h"
#include "support/NextStepsRig.h"

namespace quorvel {
namespace NearTop10Tests {

using testing::NextStepsRig;
using testvalues::day;

const Market us = Market::make(Store::appStore, "us", "en", "143441");
const Market gb = Market::make(Store::appStore, "gb", "en", "143444");

TEST(NearTop10, WhichWeeksGiveAStep) {
    struct Case {
        std::string name;
        std::string since;
        std::vector<int64_t> ranks;  // the last days up to today
        bool step;
    };
    // The median must lie from 11 to 20, both included, and is compared unrounded: 10.5 would pass
    // if it were first rounded up to 11. Four readings are enough and three are not. The last case
    // has enough readings at a good rank, so its later tracking day alone rules it out;
    // 2025-03-04, six days before the report, is early enough.
    const std::vector<Case> cases = {
        {"four days at 11", "2025-03-04", {11, 11, 11, 11}, true},
        {"four days at 20", "2025-03-04", {20, 20, 20, 20}, true},
        {"median 10.5", "2025-03-04", {10, 10, 11, 11}, false},
        {"median 20.5", "2025-03-04", {20, 20, 21, 21}, false},
        {"three days", "2025-03-04", {15, 15, 15}, false},
        {"tracked five days before today", "2025-03-05", {15, 15, 15, 15}, false},
    };
    for (const Case& test : cases) {
        NextStepsRig rig;
        const Phrase collage = rig.trackedOn(rig.mine, us, "collage", test.since);
        // The start day is counted back so that the last rank falls on 2025-03-10. Four ranks
        // start at 1 - 4 = -3 days, on 2025-03-07, and three start on 2025-03-08.
        rig.ranks(rig.mine, collage,
                  day("2025-03-10").adding(1 - static_cast<int64_t>(test.ranks.size())).string(), test.ranks);
        // The rule gives nothing without a listing, so the cases that expect a step need this one.
        // It also must not contain "collage".
        rig.listing("us", "2025-03-10", "Panda", "Photo editor");
        EXPECT_EQ(NextSteps::nearTop10(rig.context("2025-03-10")).size(), test.step ? 1u : 0u) << test.name;
    }
}

TEST(NearTop10, OneStepGathersTheCountriesOfOneWordAndPlacement) {
    NextStepsRig rig;
    // The US phrase is written with a capital and the British one without. They still form one
    // step, whose id has the lower-case form while the title and the drafts keep the US spelling.
    const Phrase inUS = rig.trackedOn(rig.mine, us, "Collage", "2025-03-01");
    const Phrase inGB = rig.phraseOf("collage", gb, "collage");
    rig.track(rig.mine, inGB, "2025-03-01");
    rig.ranks(rig.mine, inUS, "2025-03-07", {12, 12, 12, 12});
    rig.ranks(rig.mine, inGB, "2025-03-07", {18, 18, 18, 18});
    rig.listing("us", "2025-03-10", "Panda", "Photo editor");
    rig.listing("gb", "2025-03-10", "Panda", "Photo editor");
    rig.popularity("Collage", "us", 30);
    rig.popularity("collage", "gb", 45);
    std::vector<std::string> ids;
    for (int i = 1; i <= 10; ++i)
        ids.push_back(std::to_string(100 + i));
    ids[9] = "1";  // the app itself in tenth place
    // The US list has exactly ten results, enough for a tenth place. The British one has two, so
    // its market must be left without one.
    rig.results(inUS, "2025-03-10", ids);
    rig.results(inGB, "2025-03-10", {"101", "102"});

    const std::vector<NextStep> steps = NextSteps::nearTop10(rig.context("2025-03-10"));
    ASSERT_EQ(steps.size(), 1u);
    const NextStep& step = steps[0];
    EXPECT_EQ(step.id, "near|" + std::to_string(*rig.mine.id) + "|collage|put:subtitle:collage");
    EXPECT_EQ(step.countries, (std::vector<std::string>{"us", "gb"}));
    // The US median of 12, not the 18 of the second country.
    EXPECT_EQ(step.order, (std::vector<double>{12.0}));
    // The higher of the two countries' values, 30 and 45.
    EXPECT_EQ(step.popularity, 45);
    EXPECT_EQ(step.drafts.size(), 2u);  // two listing languages
    EXPECT_EQ(step.drafts[0].fields.at(0).text, "Photo editor, Collage");
    ASSERT_TRUE(step.markets[0].tenth);
    EXPECT_EQ(step.markets[0].tenth->rank, 10);
    EXPECT_TRUE(step.markets[0].tenth->isYou);
    EXPECT_FALSE(step.markets[1].tenth);  // fewer than ten results
    EXPECT_EQ(step.title(), "Put “Collage” in your subtitle");
}

TEST(NearTop10, NoListingOrAWordTheListingShowsGivesNothing) {
    NextStepsRig rig;
    const Phrase photo = rig.trackedOn(rig.mine, us, "photo", "2025-03-01");
    rig.ranks(rig.mine, photo, "2025-03-07", {12, 12, 12, 12});
    // The rank of 12 qualifies in itself, so the missing listing is what stops the step. The check
    // after it adds a listing whose subtitle has "Photo", which matches the keyword despite the
    // capital.
    EXPECT_TRUE(NextSteps::nearTop10(rig.context("2025-03-10")).empty());
    rig.listing("us", "2025-03-10", "Panda", "Photo editor");
    EXPECT_TRUE(NextSteps::nearTop10(rig.context("2025-03-10")).empty());
}

TEST(NearTop10, AGooglePlayAppIsAdvisedOnItsShortDescription) {
    NextStepsRig rig(Store::googlePlay);
    const Phrase collage =
        rig.trackedOn(rig.mine, Market::make(Store::googlePlay, "us", "en"), "collage", "2025-03-01");
    rig.ranks(rig.mine, collage, "2025-03-07", {15, 15, 15, 15});
    rig.listing("us", "2025-03-10", "Panda", "Photo editor");
    const std::vector<NextStep> steps = NextSteps::nearTop10(rig.context("2025-03-10"));
    ASSERT_EQ(steps.size(), 1u);
    // The rank and the listing texts would lead an App Store app to its subtitle. The store of the
    // app decides the slot, so the placement names the short description here.
    EXPECT_EQ(steps[0].placement, NextStep::Placement::put({"collage"}, ListingSlot::shortDescription));
}

}  // namespace NearTop10Tests
}  // namespace quorvel
