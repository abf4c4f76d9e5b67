// A whole background day through the agent's own wiring, with recorded store answers in place of the
// network: agent-replay builds the runtime as quorvel-agent does and runs one agent job, whose clock
// jumps over the waits between the day's three samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Agent/AgentReport.h"
#include "QuorvelCore/Backups/Backup.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "programs/ReplayHome.h"

namespace fs = std::filesystem;

namespace AgentDayTests {

using namespace quorvel;
using namespace quorvel::testing;

std::vector<RankObservation> seriesOf(const QuorvelDatabase& db, const ReplayPair& pair, Day day) {
    return ObservationStore::observations(db, pair.app, pair.phrase, day, day, std::nullopt);
}

// The regular files below a folder.
std::vector<fs::path> filesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (fs::recursive_directory_iterator it(folder, ignored), end; it != end; it.increment(ignored)) {
        if (it->is_regular_file())
            files.push_back(it->path());
    }
    return files;
}

TEST(AgentDay, AWholeDayIsMeasuredOnceThroughTheAgentsWiring) {
    ReplayHome home("keldra-agent-day");
    const Instant start = earlyToday();
    const Day day = Day::of(start, Calendar::utc());
    const std::vector<ReplayPair> pairs = home.seed(day);

    const AgentExit first = home.replay(start, 90);
    ASSERT_EQ(first.code, 0) << testfiles::text(home.log());
    EXPECT_EQ(first.terminal, "");

    const std::vector<std::string> lines = home.logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines.front().find(" start (schedule)"), std::string::npos) << lines.front();
    // Three samples a day, 1200 s apart: one launch takes all of them.
    EXPECT_NE(lines.back().find(" done: 3 runs"), std::string::npos) << testfiles::text(home.log());
    EXPECT_EQ(lines.back().find("offline"), std::string::npos);
    // A notice no webhook took is offered again after each run: the log has it once.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("[note] Keldra: App com.yq.xmmg.gp can’t be found");
                            }),
              1)
        << testfiles::text(home.log());

    {
        const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
        const std::vector<RunRecord> runs = RunStore::runs(*db, day);
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0].trigger, std::optional<std::string>("schedule"));
        EXPECT_EQ(runs[1].trigger, std::optional<std::string>("interval"));
        EXPECT_EQ(runs[2].trigger, std::optional<std::string>("interval"));
        for (const RunRecord& run : runs) {
            EXPECT_TRUE(run.endedAt.has_value());
            ASSERT_TRUE(run.report.has_value());
            EXPECT_EQ(run.report->error, std::nullopt);
            EXPECT_FALSE(run.report->stoppedOffline);
        }
        // The job waits for each next sample: due 1200 s after the last, plus its margin of 5 s.
        EXPECT_EQ(runs[0].startedAt, start);
        EXPECT_EQ(runs[1].startedAt, start + std::chrono::seconds(1205));
        EXPECT_EQ(runs[2].startedAt, start + std::chrono::seconds(2410));
        EXPECT_EQ(runs[0].report->searches, 4);  // one search per phrase, for each sample
        EXPECT_EQ(runs[2].report->open, 0);
        EXPECT_EQ(runs[2].report->measured, 4);
        EXPECT_EQ(runs[2].report->notRanked, 1);

        for (const ReplayPair& pair : pairs) {
            const std::vector<RankObservation> series = seriesOf(*db, pair, day);
            std::vector<int64_t> samples;
            for (const RankObservation& observation : series) {
                samples.push_back(observation.sample);
                if (observation.sample == RankObservation::final)
                    continue;
                EXPECT_TRUE(observation.rawRef.has_value()) << pair.term;
                if (observation.rawRef) {
                    EXPECT_TRUE(fs::is_regular_file(home.dataFolder() / "raw" / *observation.rawRef))
                        << *observation.rawRef;
                }
            }
            std::sort(samples.begin(), samples.end());
            EXPECT_EQ(samples, (std::vector<int64_t>{-1, 0, 1, 2})) << pair.term << " " << pair.storeID;
            for (const RankObservation& observation : series) {
                const auto* measured = observation.status.get<ObservationStatus::Measured>();
                if (pair.rank) {
                    ASSERT_NE(measured, nullptr) << pair.term << " " << observation.status.caseName();
                    EXPECT_EQ(measured->rank, *pair.rank)
                        << pair.term << " " << pair.storeID << " sample " << observation.sample;
                } else {
                    EXPECT_EQ(observation.status.caseName(), "notRanked") << pair.storeID;
                }
            }
        }

        // The top of each phrase's first search, in the recorded answer's order.
        for (const ReplayPair& pair : pairs) {
            const std::vector<SearchEntry> top = ObservationStore::serp(*db, day, pair.phrase);
            const std::vector<std::string> recorded = recordedIDs(
                pair.storeID.find('.') != std::string::npos ? Store::googlePlay : Store::appStore, pair.term);
            ASSERT_FALSE(top.empty()) << pair.term;
            for (size_t i = 0; i < top.size() && i < recorded.size(); ++i)
                EXPECT_EQ(top[i].id, recorded[i]) << pair.term << " at " << i + 1;
        }
    }

    // The day's raw answers, the daily backup and the launch's report.
    EXPECT_FALSE(filesBelow(home.dataFolder() / "raw").empty());
    EXPECT_TRUE(fs::is_regular_file(home.dataFolder() / "backups" / Backup::fileName(day)))
        << "backups: " << filesBelow(home.dataFolder() / "backups").size();
    const std::optional<AgentReport> report = home.agentReport();
    ASSERT_TRUE(report.has_value()) << testfiles::text(home.preferences());
    EXPECT_EQ(report->outcome, AgentReport::Outcome::measured());
    EXPECT_TRUE(report->lastMeasured.has_value());

    // Later the same day: nothing more is due, nothing more is searched.
    const int64_t observations = home.number("SELECT count(*) FROM observation");
    const AgentExit second = home.replay(start + std::chrono::hours(1), 60);
    ASSERT_EQ(second.code, 0) << testfiles::text(home.log());
    EXPECT_EQ(second.terminal, "");
    EXPECT_NE(home.logLines().back().find(" done: 1 runs"), std::string::npos) << testfiles::text(home.log());
    EXPECT_EQ(home.number("SELECT count(*) FROM observation"), observations);
    const std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::open(home.database(), 10);
    const std::vector<RunRecord> runs = RunStore::runs(*db, day);
    ASSERT_EQ(runs.size(), 4u);
    ASSERT_TRUE(runs[3].report.has_value());
    EXPECT_EQ(runs[3].report->searches, 0);
    EXPECT_EQ(runs[3].report->measured, 4);
    EXPECT_EQ(runs[3].report->open, 0);
}

}  // namespace AgentDayTests
