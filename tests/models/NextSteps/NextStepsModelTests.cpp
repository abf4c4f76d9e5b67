// The to-do model's step lists: the report within the scope, without the steps still dismissed.
#include <gtest/gtest.h>

#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "support/MainAwait.h"
#include "support/Values.h"

namespace quorvel {
namespace NextStepsModelTests {

using testvalues::day;

NextStep stepOf(const std::string& id, std::optional<int64_t> appID) {
    NextStep step;
    step.id = id;
    step.app.id = appID;
    return step;
}

// The model's first read of its kept dismissals, run to its end.
void readKept(NextStepsModel& model) {
    MainQueue queue;
    ASSERT_TRUE(testing::awaitOnMain(queue, model.readKept()));
}

std::vector<std::string> ids(const std::vector<NextStep>& steps) {
    std::vector<std::string> all;
    for (const NextStep& step : steps)
        all.push_back(step.id);
    return all;
}

TEST(NextStepsModel, OpenStepsFollowTheScopeAndTheDismissalsOfTheReportsDay) {
    NextStepsModel model(std::nullopt, DismissalStore::memory(R"({"b":"2025-03-01"})"));
    readKept(model);
    EXPECT_TRUE(model.open().empty());  // no report yet
    model.report = NextStepsReport{
        day("2025-03-10"), {stepOf("a", 1), stepOf("b", 1), stepOf("c", 2), stepOf("d", std::nullopt)}};
    EXPECT_EQ(ids(model.open()), (std::vector<std::string>{"a", "c", "d"}));

    model.scope = [] { return std::optional<std::set<int64_t>>({1}); };
    EXPECT_EQ(ids(model.mine()), (std::vector<std::string>{"a", "b"}));  // an app without id is out
    EXPECT_EQ(ids(model.open()), (std::vector<std::string>{"a"}));
    EXPECT_EQ(model.count(), 1);

    // Two weeks after the dismissal the step is open again.
    model.report = NextStepsReport{day("2025-03-15"), model.report.untracked()->steps};
    EXPECT_EQ(ids(model.open()), (std::vector<std::string>{"a", "b"}));
}

TEST(NextStepsModel, AnAppsCardsAndBadgeLeaveOutTheHiddenStepsWhateverTheScope) {
    NextStepsModel model(std::nullopt, DismissalStore::memory(R"({"b":"2025-03-01"})"));
    readKept(model);
    EXPECT_EQ(model.pageCount(1), 0);  // no report yet
    NextStep lost = stepOf("z", 1);
    lost.kind = NextStep::Kind::lostGround;
    model.report = NextStepsReport{day("2025-03-10"), {stepOf("a", 1), stepOf("b", 1), stepOf("c", 2), lost}};
    model.scope = [] { return std::optional<std::set<int64_t>>({2}); };
    EXPECT_EQ(ids(model.visible(1)), (std::vector<std::string>{"z", "a"}));  // in the engine's order
    EXPECT_EQ(model.pageCount(1), 2);
    EXPECT_EQ(model.pageCount(std::nullopt), 0);
}

TEST(NextStepsModel, UnreadableStoredDismissalsHideNothing) {
    NextStepsModel model(std::nullopt, DismissalStore::memory("{broken"));
    readKept(model);
    EXPECT_TRUE(model.dismissals.untracked().dismissedOn.empty());
}

}  // namespace NextStepsModelTests
}  // namespace quorvel
