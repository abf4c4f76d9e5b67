// Which set-up steps an app's overview lists and which of them are done.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/ReadModels/SetupChecklist.h"
#include "support/Values.h"

namespace quorvel {
namespace {

using SetupChecklist::Kind;
using SetupChecklist::Step;
using testvalues::day;

// Forwards its arguments in the order SetupChecklist::steps takes them. The two counts are
// neighbours of the same type, so a swapped pair still compiles: keywords come first, competitors
// second.
std::vector<Step> stepsOf(Store store, int64_t keywords, int64_t competitors, StoreFigures figures,
                          bool popularity, std::optional<Day> firstDay, Day today) {
    return SetupChecklist::steps(store, keywords, competitors, figures, popularity, firstDay, today);
}

// Finds a step by kind instead of position, because the list is one shorter for stores without the
// appleAds step. The result refers into the caller's vector, so a temporary list may only be used
// within the expression that made it.
const Step& stepOf(const std::vector<Step>& steps, Kind kind) {
    for (const Step& step : steps) {
        if (step.kind == kind)
            return step;
    }
    throw std::logic_error("no such step");
}

TEST(SetupChecklist, AnAppStoreAppGetsFiveStepsInOrderWithTheirValues) {
    // Every input sits right on its limit: 5 keywords, 1 competitor, and a today exactly 7 days
    // after the first day (2024-03-01 to 2024-03-08).
    const std::vector<Step> steps =
        stepsOf(Store::appStore, 5, 1, StoreFigures::known, true, day("2024-03-01"), day("2024-03-08"));
    // The values of a step are kind, done, from and figures. Only firstWeek carries a day and only
    // storeConnection carries figures; the comparison of vectors also fixes the order.
    const std::vector<Step> expected = {
        {Kind::keywords, true, std::nullopt, std::nullopt},
        {Kind::competitors, true, std::nullopt, std::nullopt},
        {Kind::storeConnection, true, std::nullopt, StoreFigures::known},
        {Kind::appleAds, true, std::nullopt, std::nullopt},
        {Kind::firstWeek, true, day("2024-03-08"), std::nullopt},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(SetupChecklist::isComplete(steps));
}

TEST(SetupChecklist, OnlyTheStoresWithAppleAdsPopularityGetItsStep) {
    const struct {
        Store store;
        // A count of 5 also says that the appleAds step is expected, which the last check of the
        // loop relies on.
        size_t count;
    } cases[] = {{Store::appStore, 5}, {Store::iPad, 5}, {Store::mac, 4}, {Store::googlePlay, 4}};
    for (const auto& c : cases) {
        // Nothing is set up here, so the length depends on the store alone: open steps are listed
        // too.
        const std::vector<Step> steps =
            stepsOf(c.store, 0, 0, StoreFigures::notConnected, false, std::nullopt, day("2024-03-01"));
        EXPECT_EQ(steps.size(), c.count) << storedValue(c.store);
        // The first week stays last whether or not the appleAds step comes before it.
        EXPECT_EQ(steps.back().kind, Kind::firstWeek);
        const bool hasAds = std::any_of(steps.begin(), steps.end(),
                                        [](const Step& step) { return step.kind == Kind::appleAds; });
        EXPECT_EQ(hasAds, c.count == 5) << storedValue(c.store);
    }
}

TEST(SetupChecklist, KeywordsCompetitorsAndPopularityAtTheirThresholds) {
    const Day today = day("2024-03-01");
    // The store must be one that has the appleAds step, otherwise stepOf throws in the last two
    // checks. Each call returns a temporary list, whose step is read before the statement ends.
    auto steps = [&](int64_t keywords, int64_t competitors, bool popularity) {
        return stepsOf(Store::iPad, keywords, competitors, StoreFigures::known, popularity, std::nullopt,
                       today);
    };
    EXPECT_FALSE(stepOf(steps(4, 1, true), Kind::keywords).done);
    // Together with the 4 that fails above and the 5 that passes in the first test, this holds the
    // constant at 5.
    EXPECT_TRUE(stepOf(steps(SetupChecklist::enoughKeywords, 1, true), Kind::keywords).done);
    EXPECT_FALSE(stepOf(steps(5, 0, true), Kind::competitors).done);
    EXPECT_TRUE(stepOf(steps(5, 1, true), Kind::competitors).done);
    EXPECT_FALSE(stepOf(steps(5, 1, false), Kind::appleAds).done);
    EXPECT_TRUE(stepOf(steps(5, 1, true), Kind::appleAds).done);
}

TEST(SetupChecklist, TheConnectionStepCarriesTheFiguresAndIsDoneOnceConnected) {
    // The step asks whether a connection exists, not whether figures have arrived: waiting and
    // failed count as done, while a missing permission or role leaves it open.
    const struct {
        StoreFigures figures;
        bool done;
    } cases[] = {{StoreFigures::known, true},
                 {StoreFigures::waiting, true},
                 {StoreFigures::failed, true},
                 {StoreFigures::notConnected, false},
                 {StoreFigures::permissionMissing, false},
                 {StoreFigures::roleMissing, false}};
    for (const auto& c : cases) {
        const std::vector<Step> steps =
            stepsOf(Store::googlePlay, 5, 1, c.figures, false, std::nullopt, day("2024-03-01"));
        const Step& step = stepOf(steps, Kind::storeConnection);
        EXPECT_EQ(step.done, c.done) << static_cast<int>(c.figures);
        EXPECT_EQ(step.figures, c.figures);
        // Each optional field belongs to one kind of step, so a value that leaks into another step
        // is caught here.
        for (const Step& other : steps) {
            if (other.kind != Kind::storeConnection) {
                EXPECT_EQ(other.figures, std::nullopt);
            }
            if (other.kind != Kind::firstWeek) {
                EXPECT_EQ(other.from, std::nullopt);
            }
        }
    }
}

TEST(SetupChecklist, TheFirstWeekEndsSevenCalendarDaysAfterTheFirstDay) {
    // The step's day is the first day plus 7, and the step is done from that day on, inclusive.
    // From 2024-03-01 that is 2024-03-08, so 03-07 is still open. From 2024-02-26 it is 03-04,
    // because February 29 counts as a day.
    const struct {
        const char* firstDay;
        const char* today;
        const char* from;
        bool done;
    } cases[] = {
        {"2024-03-01", "2024-03-07", "2024-03-08", false},
        {"2024-03-01", "2024-03-08", "2024-03-08", true},
        {"2024-02-26", "2024-03-04", "2024-03-04", true},   // across a leap February
        {"2023-12-28", "2024-01-03", "2024-01-04", false},  // across a year end
        {"2023-12-28", "2024-01-04", "2024-01-04", true},
        {"2024-03-28", "2024-04-04", "2024-04-04", true},  // across the spring clock change
    };
    for (const auto& c : cases) {
        // Kept as a copy: the list is a temporary that is gone after this statement, and a
        // reference into it would dangle.
        const Step step =
            stepOf(stepsOf(Store::mac, 5, 1, StoreFigures::known, false, day(c.firstDay), day(c.today)),
                   Kind::firstWeek);
        EXPECT_EQ(step.from, day(c.from)) << c.firstDay;
        EXPECT_EQ(step.done, c.done) << c.firstDay << " on " << c.today;
    }
}

TEST(SetupChecklist, WithoutAFirstDayTheListIsNeverComplete) {
    // Everything else is well past its threshold and today lies years ahead, so only the missing
    // first day keeps the list open.
    const std::vector<Step> steps =
        stepsOf(Store::mac, 50, 9, StoreFigures::known, true, std::nullopt, day("2030-01-01"));
    const Step& week = stepOf(steps, Kind::firstWeek);
    EXPECT_FALSE(week.done);
    EXPECT_EQ(week.from, std::nullopt);
    EXPECT_FALSE(SetupChecklist::isComplete(steps));
}

TEST(SetupChecklist, OneOpenStepMakesTheListIncomplete) {
    // An empty list has no open step and therefore counts as complete.
    EXPECT_TRUE(SetupChecklist::isComplete({}));
    std::vector<Step> steps =
        stepsOf(Store::googlePlay, 5, 1, StoreFigures::waiting, false, day("2024-03-01"), day("2024-04-01"));
    EXPECT_TRUE(SetupChecklist::isComplete(steps));
    // The list is edited after it was built, so isComplete has to go by the done flags it is
    // handed. Index 1 is the competitors step in the order checked by the first test.
    steps[1].done = false;
    EXPECT_FALSE(SetupChecklist::isComplete(steps));
}

}  // namespace
}  // namespace quorvel
