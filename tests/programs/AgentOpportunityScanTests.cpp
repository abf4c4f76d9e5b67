// The weekly opportunity scan in a replayed background day: after the day's runs and estimates, the
// agent searches the better-keyword candidates of the user's own app, stores what each search showed
// and marks the week done, so a later launch the same day searches nothing again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QuorvelCore/BetterKeywords/OpportunityScan.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/TheirKeywordStore.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Competitors/TheirKeywords+Searched.h"
#include "programs/ReplayHome.h"

namespace AgentOpportunityScanTests {

using namespace quorvel;
using namespace quorvel::testing;

bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

bool searches(const std::string& line, const std::string& term) {
    return has(line, "request ") && has(line, "/store/search") && has(line, "q=" + term);
}

TEST(AgentOpportunityScan, TheWeeklyScanFollowsTheDaysRunsAndEstimatesOncePerWeek) {
    ReplayHome home("keldra-agent-scan");
    const Instant start = earlyToday();
    const Day day = Day::of(start, Calendar::utc());
    const std::vector<ReplayPair> pairs = home.seed(day);
    {
        // The Google Play app on "panda" is the user's own; a competitor ranks for "where am i", whose
        // search the recorded answers hold.
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
        for (TrackedApp app : db->apps())
            if (app.id == pairs.at(0).app) {
                app.isMine = true;
                db->upsert(app);
            }
        TheirKeywords::Searched searched;
        searched.term = "where am i";
        searched.theirRank = 1;
        TheirKeywordStore::saveTheirKeyword(*db, searched, pairs.at(0).app, "com.rival", "us", day, start);
    }

    const AgentExit first =
        runProcess(home.replayCommand(), home.replayEnvironment(start, {{"KELDRA_REPLAY_TRACE", "1"}}),
                   home.terminal(), 120);
    ASSERT_EQ(first.code, 0) << testfiles::text(home.log());
    const std::vector<std::string> lines = home.logLines();
    const auto scan = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return has(line, "Better keywords: "); });
    ASSERT_NE(scan, lines.end()) << testfiles::text(home.log());
    EXPECT_TRUE(has(*scan, "Better keywords: 1 phrases searched, 0 popularities")) << *scan;
    // After the runs' searches of "where am i" and after the estimates, the scan searched it again.
    const auto estimates = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& line) { return has(line, "Estimates: "); });
    ASSERT_NE(estimates, lines.end());
    EXPECT_LT(estimates, scan);
    const auto scanSearch = std::find_if(
        estimates, lines.end(), [](const std::string& line) { return searches(line, "where%20am%20i"); });
    ASSERT_NE(scanSearch, lines.end()) << testfiles::text(home.log());
    EXPECT_LT(scanSearch, scan);
    EXPECT_TRUE(has(lines.back(), " done: 3 runs")) << lines.back();

    const std::string week = OpportunityScan::week(day).string();
    EXPECT_EQ(home.rows("SELECT value FROM setting WHERE key = 'opportunities.week'"),
              std::optional(std::vector<std::string>{week}));
    // The recorded answer's top ten holds apps named "Where Am I": a navigational search, kept unanswered.
    EXPECT_EQ(
        home.rows("SELECT term, answered, source, depth FROM keyword_opportunity WHERE term = 'where am i'"),
        std::optional(std::vector<std::string>{"where am i|0|competitor|30"}));

    // Later the same day the week is done: no search leaves the chores, and no line.
    const size_t before = home.logLines().size();
    const AgentExit second =
        runProcess(home.replayCommand(),
                   home.replayEnvironment(start + std::chrono::hours(1), {{"KELDRA_REPLAY_TRACE", "1"}}),
                   home.terminal(), 60);
    ASSERT_EQ(second.code, 0) << testfiles::text(home.log());
    const std::vector<std::string> again = home.logLines();
    ASSERT_GT(again.size(), before);
    for (size_t i = before; i < again.size(); ++i)
        EXPECT_FALSE(has(again[i], "Better keywords: ")) << again[i];
}

}  // namespace AgentOpportunityScanTests
