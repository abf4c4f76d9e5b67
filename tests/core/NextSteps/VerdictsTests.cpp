// The verdicts rule on a small hand-built database: which experiments are judged, how keywords
// count, and when the old text can be put back.
#include <gtest/gtest.h>

#include "QuorvelCore/Database/ExperimentStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace VerdictsTests {

using testing::ReadModelRig;
using testvalues::day;

// Builds a small database with one app, one listing change and the experiment opened for it, then
// asks NextSteps::verdicts for the steps of a chosen day. VerdictRig stores the change and the
// experiment when constructed; a test then adds tracked keywords, daily ranks and perhaps a live
// listing before it calls steps. Loops make a new rig for each case, so no case sees another's
// readings. The last test calls the slot and day-count helpers directly and needs no database.
const Market us = Market::make(Store::appStore, "us", "en", "143441");

// An App Store app whose subtitle changed from "Old" to "New" on 2025-03-10, judged on 2025-04-07.
struct VerdictRig : ReadModelRig {
    // The event is saved first because the experiment refers to it by id. With the default dates
    // the week before the change runs from 3 to 9 March and the days after it count from 13 March,
    // so tests start their ranks on those two dates.
    explicit VerdictRig(Store store = Store::appStore, ListingField field = ListingField::subtitle,
                        std::string verdictOn = "2025-04-07") {
        mine = app(store, "1", "Panda", true);
        const ChangeEvent change = event(mine, "us", field, "Old", "New", "2025-03-10");
        experiment = ExperimentStore::save(
            *db, Experiment{std::nullopt, *change.id, *mine.id, "us", day("2025-03-10"), day(verdictOn)});
    }
    TrackedApp mine;
    Experiment experiment;

    // Measured ranks on consecutive days from `first`.
    void ranks(const Phrase& phrase, const std::string& first, const std::vector<int64_t>& ranks) const {
        // Writes one reading a day without gaps: {12, 14, 13} from 2025-03-03 puts 12 on the 3rd,
        // 14 on the 4th and 13 on the 5th.
        Day on = day(first);
        for (int64_t rank : ranks) {
            observe(mine, phrase, on.string(), ObservationStatus::measured(rank));
            on = on.adding(1);
        }
    }
    std::vector<NextStep> steps(const std::string& today) const {
        return NextSteps::verdicts(NextStepsContext(db, mine, db->apps(), db->trackings(), day(today)));
    }
    void liveSubtitle(const std::string& text) const {
        ListingStore::saveSnapshot(
            *db, day("2025-04-07"), *mine.id, "us",
            ListingSnapshot{{{ListingField::name, "Panda"}, {ListingField::subtitle, text}}},
            testvalues::at("2025-04-07 06:00:00.000"));
    }
};

TEST(Verdicts, KeywordsCountAsHelpedSameOrHurt) {
    struct Case {
        std::string name;
        std::vector<int64_t> after;
        size_t helped, hurt;
        int64_t same;
    };
    // The ranks before the change are 12 to 14. Ranks of 8 and 9 are better than that whole range
    // and count as helped, 20 and 22 are worse than all of it and count as hurt, and 13 to 15
    // overlaps it, so it counts as same although its middle moves from 13 to 14.
    const std::vector<Case> cases = {
        {"better", {8, 9}, 1, 0, 0},
        {"overlapping", {13, 15}, 0, 0, 1},
        {"worse", {20, 22}, 0, 1, 0},
    };
    for (const Case& test : cases) {
        VerdictRig rig;
        const Phrase photo = rig.trackedOn(rig.mine, us, "photo", "2025-02-01");
        rig.ranks(photo, "2025-03-03", {12, 14, 13});
        // The opening day and the two after it belong to neither window.
        rig.ranks(photo, "2025-03-10", {1, 1, 1});
        // Were those first places counted as after the change, the worse case would span 1 to 22
        // and overlap 12 to 14 instead of lying wholly below it.
        rig.ranks(photo, "2025-03-13", test.after);
        const std::vector<NextStep> steps = rig.steps("2025-04-07");
        ASSERT_EQ(steps.size(), 1u) << test.name;
        const VerdictReading& verdict = *steps[0].verdict;
        EXPECT_EQ(verdict.helped.size(), test.helped) << test.name;
        EXPECT_EQ(verdict.hurt.size(), test.hurt) << test.name;
        EXPECT_EQ(verdict.same, test.same) << test.name;
        // One hurt keyword turns the step into undoChange; a change that helped or made no
        // difference stays a plain verdict.
        EXPECT_EQ(steps[0].kind, test.hurt ? NextStep::Kind::undoChange : NextStep::Kind::verdict)
            << test.name;
    }
    VerdictRig rig;
    const Phrase photo = rig.trackedOn(rig.mine, us, "photo", "2025-02-01");
    rig.ranks(photo, "2025-03-03", {12, 14, 13});
    rig.ranks(photo, "2025-03-13", {8, 9});
    // Copied by value, because the vector of steps is a temporary that is gone after this
    // statement.
    const VerdictReading::Keyword helped = rig.steps("2025-04-07")[0].verdict->helped.at(0);
    EXPECT_EQ(helped.before, 13.0);
    EXPECT_EQ(helped.after, 8.5);
}

// The order of such a step is the number of days since the verdict day: 0 on 7 April, 13 on 20
// April. On 21 April, 14 days after, the step is gone, and on the day before the verdict there is
// none yet.
TEST(Verdicts, AVerdictShowsForTwoWeeksFromItsDay) {
    struct Case {
        std::string today;
        std::optional<double> order;
    };
    const std::vector<Case> cases = {{"2025-04-06", std::nullopt},
                                     {"2025-04-07", 0.0},
                                     {"2025-04-20", 13.0},
                                     {"2025-04-21", std::nullopt}};
    for (const Case& test : cases) {
        VerdictRig rig;
        const Phrase photo = rig.trackedOn(rig.mine, us, "photo", "2025-02-01");
        rig.ranks(photo, "2025-03-03", {12, 14, 13});
        rig.ranks(photo, "2025-03-13", {8, 9});
        const std::vector<NextStep> steps = rig.steps(test.today);
        if (!test.order) {
            EXPECT_TRUE(steps.empty()) << test.today;
            continue;
        }
        ASSERT_EQ(steps.size(), 1u) << test.today;
        EXPECT_EQ(steps[0].order, (std::vector<double>{*test.order})) << test.today;
        EXPECT_EQ(steps[0].id, "verdict|" + std::to_string(*rig.experiment.id));
    }
}

TEST(Verdicts, EachExperimentComparesItsOwnCountrysKeywordsOverItsOwnDays) {
    // A second experiment, in Germany and a week later, beside the one in the United States: each
    // compares its country's keywords alone, the week before its own change with the days after it.
    VerdictRig rig;
    const Market de = Market::make(Store::appStore, "de", "de", "143443");
    const ChangeEvent change = rig.event(rig.mine, "de", ListingField::subtitle, "Alt", "Neu", "2025-03-17");
    // The German week before runs from 10 to 16 March and its days after begin on the 20th. By 14
    // April the American verdict is seven days old and the German one is new, so both show.
    const Experiment german = ExperimentStore::save(
        *rig.db,
        Experiment{std::nullopt, *change.id, *rig.mine.id, "de", day("2025-03-17"), day("2025-04-14")});
    const Phrase photo = rig.trackedOn(rig.mine, us, "photo", "2025-02-01");
    const Phrase foto = rig.trackedOn(rig.mine, de, "foto", "2025-02-01");
    rig.ranks(photo, "2025-03-03", {12, 14, 13});
    rig.ranks(photo, "2025-03-13", {8, 9});
    rig.ranks(foto, "2025-03-10", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5});  // through the 19th: German settling
    // A fall from a steady 5 to 9 is hurt over the German days. Over the American days this word
    // would have no reading before the change.
    rig.ranks(foto, "2025-03-20", {9, 9});
    const std::vector<NextStep> steps = rig.steps("2025-04-14");
    ASSERT_EQ(steps.size(), 2u);
    for (const NextStep& step : steps) {
        const VerdictReading& verdict = *step.verdict;
        // Matched by experiment id, so the test does not depend on the order of the two steps.
        const bool inGermany = verdict.experimentID == *german.id;
        EXPECT_EQ(verdict.helped.size(), inGermany ? 0u : 1u) << verdict.country;
        ASSERT_EQ(verdict.hurt.size(), inGermany ? 1u : 0u) << verdict.country;
        EXPECT_EQ(verdict.same, 0) << verdict.country;
        if (inGermany) {
            EXPECT_EQ(verdict.hurt[0].phraseID, *foto.id);
            EXPECT_EQ(verdict.hurt[0].before, 5.0);
            EXPECT_EQ(verdict.hurt[0].after, 9.0);
        } else {
            EXPECT_EQ(verdict.helped[0].phraseID, *photo.id);
        }
    }
}

TEST(Verdicts, NothingToCompareGivesNoStep) {
    // Only unranked readings after the change.
    VerdictRig unranked;
    const Phrase photo = unranked.trackedOn(unranked.mine, us, "photo", "2025-02-01");
    // The rank of 12 fills the week before, so what is missing is a rank after the change.
    unranked.ranks(photo, "2025-03-03", {12});
    unranked.observe(unranked.mine, photo, "2025-03-20", ObservationStatus::notRanked(250));
    EXPECT_TRUE(unranked.steps("2025-04-07").empty());
    // A verdict three weeks after the opening compares no keyword.
    VerdictRig short_(Store::appStore, ListingField::subtitle, "2025-03-31");
    const Phrase edit = short_.trackedOn(short_.mine, us, "edit", "2025-02-01");
    // A fall from 12 to 30 would otherwise count as hurt, so the empty result comes from the early
    // verdict day.
    short_.ranks(edit, "2025-03-03", {12});
    short_.ranks(edit, "2025-03-13", {30});
    EXPECT_TRUE(short_.steps("2025-03-31").empty());
}

// All four cases lose the same places and give an undoChange step; what varies is whether the old
// text is offered. That takes a subtitle slot in the store and a live subtitle still equal to the
// text the change brought in.
TEST(Verdicts, AHurtChangeCanBeUndoneWhileItsTextIsLive) {
    struct Case {
        std::string name;
        Store store;
        std::optional<std::string> live;
        bool undoable;
    };
    const std::vector<Case> cases = {
        {"still live", Store::appStore, "New", true},
        {"changed again", Store::appStore, "Newer", false},
        {"no listing", Store::appStore, std::nullopt, false},
        {"no slot on the iPad", Store::iPad, "New", false},
    };
    for (const Case& test : cases) {
        VerdictRig rig(test.store);
        const Market market = Market::make(test.store, "us", "en", "143441");
        const Phrase photo = rig.trackedOn(rig.mine, market, "photo", "2025-02-01");
        const Phrase edit = rig.trackedOn(rig.mine, market, "edit", "2025-02-01");
        rig.ranks(photo, "2025-03-03", {10, 10});
        rig.ranks(photo, "2025-03-13", {12, 13});  // 2.5 places lost
        rig.ranks(edit, "2025-03-03", {20});
        rig.ranks(edit, "2025-03-13", {24});  // 4 places lost
        if (test.live)
            rig.liveSubtitle(*test.live);
        const std::vector<NextStep> steps = rig.steps("2025-04-07");
        ASSERT_EQ(steps.size(), 1u) << test.name;
        EXPECT_EQ(steps[0].kind, NextStep::Kind::undoChange) << test.name;
        // The lost places are added up and negated: 10 to 12.5 is 2.5 and 20 to 24 is 4, which
        // makes -6.5.
        EXPECT_EQ(steps[0].order, (std::vector<double>{-6.5})) << test.name;
        EXPECT_EQ(steps[0].verdict->undoable, test.undoable) << test.name;
        ASSERT_EQ(steps[0].drafts.size(), test.undoable ? 1u : 0u) << test.name;
        if (test.undoable) {
            const ListingDraft& undo = steps[0].drafts[0];
            EXPECT_EQ(undo.fields.at(0).slot, ListingSlot::subtitle);
            EXPECT_EQ(undo.fields.at(0).live, "New");
            EXPECT_EQ(undo.fields.at(0).text, "Old");
            EXPECT_EQ(undo.readOn, day("2025-04-07"));
            EXPECT_EQ(steps[0].title(), "Put back your old subtitle");
        }
    }
}

// A field's slot depends on the store and may be missing: the name is the title on Google Play but
// has no slot on the Mac. Days run from the first argument to the second, over the end of a 28-day
// February, and are negative when the dates are swapped.
TEST(Verdicts, SlotsAndDays) {
    EXPECT_EQ(NextSteps::slot(ListingField::name, Store::googlePlay), ListingSlot::title);
    EXPECT_EQ(NextSteps::slot(ListingField::keywords, Store::appStore), ListingSlot::keywords);
    EXPECT_FALSE(NextSteps::slot(ListingField::name, Store::mac));
    EXPECT_FALSE(NextSteps::slot(ListingField::promotionalText, Store::appStore));
    EXPECT_EQ(NextSteps::days(day("2025-02-27"), day("2025-03-02")), 3);
    EXPECT_EQ(NextSteps::days(day("2025-03-02"), day("2025-02-27")), -3);
}

}  // namespace VerdictsTests
}  // namespace quorvel
