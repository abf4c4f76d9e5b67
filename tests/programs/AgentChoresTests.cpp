// The daily chores of a replayed background day: after the day's runs the agent estimates the
// popularity of the tracked keywords from the recorded autocomplete answers, and a later launch the
// same day finds nothing due and asks nothing again.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/ReadModels/Overview.h"
#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"
#include "programs/ReplayHome.h"

namespace AgentChoresTests {

using namespace quorvel;
using namespace quorvel::testing;

bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

bool asksSuggestions(const std::string& line) {
    return has(line, "request ") && (has(line, "MZSearchHints") || has(line, "rpcids=IJ4APc"));
}
bool searches(const std::string& line) {
    return has(line, "request ") && (has(line, "MZStore.woa/wa/search") || has(line, "/store/search"));
}

TEST(AgentChores, PopularityEstimatesFollowTheDaysRunsOncePerDay) {
    ReplayHome home("keldra-agent-chores");
    const Instant start = earlyToday();
    const Day day = Day::of(start, Calendar::utc());
    home.seed(day);

    const AgentExit first =
        runProcess(home.replayCommand(), home.replayEnvironment(start, {{"KELDRA_REPLAY_TRACE", "1"}}),
                   home.terminal(), 90);
    ASSERT_EQ(first.code, 0) << testfiles::text(home.log());
    const std::vector<std::string> lines = home.logLines();
    const auto estimates = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& line) { return has(line, "Estimates: "); });
    ASSERT_NE(estimates, lines.end()) << testfiles::text(home.log());
    EXPECT_TRUE(has(*estimates, "Estimates: 4 popularity estimates")) << *estimates;
    // Every search of the runs comes before the first autocomplete request, and the line after both.
    const auto lastSearch = std::find_if(lines.rbegin(), lines.rend(), searches).base();
    const auto firstSuggestion = std::find_if(lines.begin(), lines.end(), asksSuggestions);
    ASSERT_NE(firstSuggestion, lines.end());
    EXPECT_LT(lastSearch - lines.begin(), firstSuggestion - lines.begin());
    EXPECT_LT(firstSuggestion, estimates);
    EXPECT_TRUE(has(lines.back(), " done: 3 runs")) << lines.back();

    // Google Play suggests "panda" third after one letter; no recorded list holds the other terms.
    EXPECT_EQ(
        home.rows(
            "SELECT store, term, value, letters, place, typed FROM popularity_estimate ORDER BY store, term"),
        (std::vector<std::string>{"android|panda|91|1|3|p", "android|where am i|5|||",
                                  "ios|habit tracker|5|||", "ios|photo editor|5|||"}));

    // Without Apple Ads the overview's keyword rows carry the estimates.
    {
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
        for (const TrackedApp& app : db->apps()) {
            const OverviewModel model = Overview::model(*db, app, day);
            for (const KeywordRow& row : model.rows) {
                const std::optional<PopularityFigure> figure = row.figure();
                ASSERT_TRUE(figure) << row.keyword;
                ASSERT_NE(figure->estimate(), nullptr) << row.keyword;
                EXPECT_EQ(figure->estimate()->value, row.keyword == "panda" ? 91 : 5) << row.keyword;
            }
        }
    }

    // Later the same day: every term is fresh, so the chores send no autocomplete request.
    const size_t before = home.logLines().size();
    const AgentExit second =
        runProcess(home.replayCommand(),
                   home.replayEnvironment(start + std::chrono::hours(1), {{"KELDRA_REPLAY_TRACE", "1"}}),
                   home.terminal(), 60);
    ASSERT_EQ(second.code, 0) << testfiles::text(home.log());
    const std::vector<std::string> again = home.logLines();
    ASSERT_GT(again.size(), before);
    for (size_t i = before; i < again.size(); ++i) {
        EXPECT_FALSE(asksSuggestions(again[i])) << again[i];
        EXPECT_FALSE(has(again[i], "Estimates: ")) << again[i];
    }
    EXPECT_EQ(home.number("SELECT count(*) FROM popularity_estimate"), 4);
}

}  // namespace AgentChoresTests
