// The advice engine: the one order of steps, the groups by app and the day's report.
#include <gtest/gtest.h>

#include "QuorvelCore/BetterKeywords/OpportunityScan.h"
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "support/ReadModelRig.h"

namespace quorvel {
namespace {

using testing::ReadModelRig;
using testvalues::day;

// The countries argument is a number, and the list is filled with that many copies of "us",
// because the precedence rule weighs how many countries a step has. The app is left without an id,
// so it cannot decide a comparison by accident.
NextStep stepOf(NextStep::Kind kind, std::vector<double> order, size_t countries,
                std::optional<int64_t> popularity, std::string id = "s") {
    NextStep step(std::move(id), kind, TrackedApp{}, std::nullopt, std::vector<std::string>(countries, "us"));
    step.order = std::move(order);
    step.popularity = popularity;
    return step;
}

// A step that differs from another of its kind by its word and id alone.
NextStep wordStep(std::optional<std::string> word, std::string id) {
    // Kind, countries, popularity and order are equal for two such steps, so the comparison gets
    // as far as the word.
    NextStep step = stepOf(NextStep::Kind::competitorWord, {}, 1, std::nullopt, std::move(id));
    step.word = std::move(word);
    return step;
}

// Steps are compared by kind, then number of countries, popularity and order vector. The word and
// the id come into play only when those are equal.
TEST(NextStepsEngine, PrecedenceOfSteps) {
    struct Case {
        std::string name;
        NextStep first;
        NextStep second;
    };
    // In each case the first step must come before the second, and later criteria often point the
    // other way. In the first case, lostGround wins despite fewer countries, no popularity and a
    // larger order value. In the word cases the ids "b" and "a" are set against the expected
    // result, so a comparison that skipped the word would fail. "budget" precedes "bugdet" because
    // d sorts before g, and "zebra" precedes "école" because an accented letter starts with a
    // higher byte in UTF-8.
    const std::vector<Case> cases = {
        {"the kind decides first", stepOf(NextStep::Kind::lostGround, {9}, 1, std::nullopt),
         stepOf(NextStep::Kind::nearTop10, {1}, 3, 90)},
        {"more countries", stepOf(NextStep::Kind::nearTop10, {1}, 3, std::nullopt),
         stepOf(NextStep::Kind::nearTop10, {1}, 1, 40)},
        {"a popularity before none", stepOf(NextStep::Kind::nearTop10, {1}, 1, 40),
         stepOf(NextStep::Kind::nearTop10, {1}, 1, std::nullopt)},
        {"the higher popularity", stepOf(NextStep::Kind::nearTop10, {1}, 1, 40),
         stepOf(NextStep::Kind::nearTop10, {1}, 1, 20)},
        {"the shorter order vector", stepOf(NextStep::Kind::nearTop10, {1.0}, 1, std::nullopt),
         stepOf(NextStep::Kind::nearTop10, {1.0, 2.0}, 1, std::nullopt)},
        {"the smaller order", stepOf(NextStep::Kind::nearTop10, {-3.0}, 1, std::nullopt),
         stepOf(NextStep::Kind::nearTop10, {-2.0}, 1, std::nullopt)},
        {"the id last", stepOf(NextStep::Kind::nearTop10, {}, 1, std::nullopt, "a"),
         stepOf(NextStep::Kind::nearTop10, {}, 1, std::nullopt, "b")},
        {"no word before a word", wordStep(std::nullopt, "b"), wordStep("a", "a")},
        {"words in byte order", wordStep("budget", "b"), wordStep("bugdet", "a")},
        {"an ASCII word before an accented one", wordStep("zebra", "b"), wordStep("\u00e9cole", "a")},
        // The same word composed and decomposed is one word: the id decides.
        {"words compared composed", wordStep("caf\u00e9", "a"), wordStep("cafe\u0301", "b")},
    };
    // Both directions are checked, because a rule that held both ways would not be an ordering and
    // could not be used for sorting.
    for (const Case& test : cases) {
        EXPECT_TRUE(NextSteps::precedes(test.first, test.second)) << test.name;
        EXPECT_FALSE(NextSteps::precedes(test.second, test.first)) << test.name;
    }
    // A step must not precede itself. The standard sort functions require this of a comparison,
    // and a "less or equal" here would break them.
    const NextStep same = stepOf(NextStep::Kind::verdict, {}, 0, std::nullopt);
    EXPECT_FALSE(NextSteps::precedes(same, same));

    // The store is compared by its text and not by the order of the enum's values.
    NextStep android = same;
    android.app.store = Store::googlePlay;
    EXPECT_TRUE(NextSteps::precedes(android, same));  // "android" before "ios"
    // Since an absent id counts as 0, a step whose app was never saved comes before one whose app
    // has the id 1.
    NextStep withApp = same;
    withApp.app.id = 1;
    EXPECT_TRUE(NextSteps::precedes(same, withApp));  // an absent id counts as 0
}

// Groups follow the incoming steps and not the app ids: app 2 leads because its step comes first.
// Its second step joins that group although a step of app 1 lies between them, and the order
// within a group is kept.
TEST(NextStepsEngine, GroupsByAppInTheOrderOfFirstAppearance) {
    EXPECT_TRUE(NextSteps::groups({}).empty());
    auto of = [](std::optional<int64_t> app, std::string id) {
        NextStep step(std::move(id), NextStep::Kind::nearTop10, TrackedApp{}, std::nullopt, {});
        step.app.id = app;
        return step;
    };
    const std::vector<NextStepGroup> groups = NextSteps::groups({of(2, "a"), of(1, "b"), of(2, "c")});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].app.id, 2);
    ASSERT_EQ(groups[0].steps.size(), 2u);
    EXPECT_EQ(groups[0].steps[1].id, "c");
    EXPECT_EQ(groups[1].steps[0].id, "b");
}

// With no apps and no readings, compute() still returns a dated report. The absent first day and
// the zero count tell a caller that nothing has been measured.
TEST(NextStepsEngine, AnEmptyDatabaseGivesAnEmptyReport) {
    ReadModelRig rig;
    const NextStepsReport report = NextSteps::compute(rig.db, day("2025-03-10"));
    EXPECT_EQ(report.day, day("2025-03-10"));
    EXPECT_TRUE(report.steps.empty());
    EXPECT_FALSE(report.firstMeasured);
    EXPECT_FALSE(report.olderMeasurements);
    EXPECT_EQ(report.measuredDays, 0);
    EXPECT_TRUE(report.scans.empty());
}

// Both apps get the same corrected readings, so being the user's own app is the only thing that
// can earn the single step.
TEST(NextStepsEngine, TheReportHoldsTheOwnAppsStepsAndMeasuredDays) {
    ReadModelRig rig;
    const Market us = Market::make(Store::appStore, "us", "en", "143441");
    const TrackedApp mine = rig.app(Store::appStore, "1", "Panda", true);
    const TrackedApp rival = rig.app(Store::appStore, "2", "Rival");
    const Phrase colage = rig.trackedOn(mine, us, "colage", "2025-03-01");
    rig.track(rival, colage, "2025-03-01");
    for (const std::string on : {"2025-03-07", "2025-03-10"}) {
        rig.observe(mine, colage, on, ObservationStatus::corrected("collage"));
        rig.observe(rival, colage, on, ObservationStatus::corrected("collage"));
    }
    NextStepsReport report = NextSteps::compute(rig.db, day("2025-03-10"));
    ASSERT_EQ(report.steps.size(), 1u);  // the competitor gets none
    EXPECT_EQ(report.steps[0].app.id, mine.id);
    EXPECT_EQ(report.steps[0].kind, NextStep::Kind::storeCorrects);
    // Corrected readings count as measured days. The count is of days and not of readings: two
    // apps on two days make four readings but 2 measured days.
    EXPECT_EQ(report.firstMeasured, day("2025-03-07"));
    EXPECT_EQ(report.measuredDays, 2);
    EXPECT_FALSE(report.olderMeasurements);
    // The start day is the seventh day of measuring, counted from the first: 7 March is day one,
    // so 13 March is day seven.
    EXPECT_EQ(report.nearStarts(), day("2025-03-13"));

    // A reading 20 days back is an older measurement: no start days then.
    rig.observe(mine, colage, "2025-02-18", ObservationStatus::measured(3));
    // The new reading lies before the tracking's own start on 1 March and still counts as an older
    // measurement. With such history both start days are absent, so callers must handle that.
    report = NextSteps::compute(rig.db, day("2025-03-10"));
    EXPECT_TRUE(report.olderMeasurements);
    EXPECT_FALSE(report.nearStarts());
    EXPECT_FALSE(report.lostStarts());
}

// Three own apps and a rival are set up so that just one, "Panda", may have a weekly search:
// "Soon" is marked unreleased, "Draft" has a draft store id and "Rival" is not the user's.
TEST(NextStepsEngine, BetterKeywordStepsAndTheWeeklySearchOfEachReleasedOwnApp) {
    ReadModelRig rig;
    const Market us = Market::make(Store::appStore, "us", "en", "143441");
    const TrackedApp mine = rig.app(Store::appStore, "1", "Panda", true);
    const TrackedApp soon = rig.app(Store::appStore, "3", "Soon", true);
    const TrackedApp draft = rig.app(Store::appStore, "draft-4", "Draft", true);
    rig.app(Store::appStore, "2", "Rival");
    StoreAppStore::setUnreleased(*rig.db, *soon.id, true);
    // Each own app tracks a phrase of its own, "bamboo 1" for example, so a missing search cannot
    // be explained by a missing tracking.
    for (const TrackedApp& app : {mine, soon, draft})
        rig.trackedOn(app, us, "bamboo " + app.storeID, "2025-03-01");
    // A find the app already ranks on, from this week's scan.
    BetterKeywords::Found found;
    found.term = "panda games";
    found.rank = 4;
    found.depth = 250;
    found.popularity = 30;
    found.day = day("2025-03-09");
    // The find is filed under the week that belongs to the report's day. Using the same function
    // as the scan keeps the stored key and the one looked up in step.
    const Day week = OpportunityScan::week(day("2025-03-10"));
    OpportunityStore::saveOpportunity(*rig.db, found, *mine.id, us, week,
                                      testvalues::at("2025-03-09 08:00:00.000"));

    const NextStepsReport report = NextSteps::compute(rig.db, day("2025-03-10"));
    ASSERT_EQ(report.steps.size(), 1u);
    EXPECT_EQ(report.steps[0].kind, NextStep::Kind::betterKeyword);
    // The id is built from the app's database id and the term, not from the store id or the
    // country.
    EXPECT_EQ(report.steps[0].id, "better|" + std::to_string(*mine.id) + "|panda games");
    // Only the released own app has a weekly search; a step came, so no reasons were looked for.
    ASSERT_EQ(report.scans.size(), 1u);
    const BetterKeywords::Week& scan = report.scans.at(*mine.id);
    EXPECT_EQ(scan.week, week);
    // One stored find does not make the week's search complete: done stays false while latest
    // already reports the one phrase.
    EXPECT_FALSE(scan.done);
    ASSERT_TRUE(scan.latest);
    EXPECT_EQ(scan.latest->phrases, 1);
    EXPECT_TRUE(scan.fewToCompare.empty());

    // Without a step the reasons are given: too few of the app's keywords have figures.
    rig.db->write([](SQLiteConnection& c) { c.execute("DELETE FROM keyword_opportunity"); });
    // The report is computed anew, since the earlier one was made while the find was still stored.
    // With its row gone there is no step, and the country "us" is named as having too little to
    // compare.
    EXPECT_EQ(NextSteps::compute(rig.db, day("2025-03-10")).scans.at(*mine.id).fewToCompare,
              std::vector<std::string>{"us"});
}

}  // namespace
}  // namespace quorvel
