// The agent job over a real measurement runner, a fake search service and a virtual clock: when it
// runs again, the lock held by another run, the daily steps once with the first report's day, and
// the keeping of the data with its alerts.
#include <gtest/gtest.h>

#include <future>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Backups/Backup.h"
#include "QuorvelCore/Base/Version.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/EmailLog.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/DeveloperAccounts/AppleAdsPopularity.h"
#include "QuorvelCore/Measurement/HealthError.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Measurement/RunLock.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Runtime/DataPaths.h"
#include "QuorvelCore/Runtime/AgentJob.h"
#include "QuorvelCore/Search/RawArchive.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/CapturedStream.h"
#include "support/FakeSearchService.h"
#include "support/MemoryHealthMarks.h"
#include "support/NoteRecorder.h"
#include "support/RecordBuilders.h"
#include "support/RunnerRig.h"
#include "support/ScriptedTransport.h"
#include "support/TempFolder.h"
#include "support/TestSleeper.h"
#include "support/TextCases.h"
#include "support/Values.h"

using namespace quorvel;
using quorvel::testing::FakeSearchService;
using quorvel::testing::NoteRecorder;
using quorvel::testing::pageResult;
using quorvel::testing::TestSleeper;
using testvalues::at;
using testvalues::day;

namespace {

using quorvel::testing::runday::iosUS;
using quorvel::testing::runday::morning;
using quorvel::testing::runday::today;

// Fixture whose members are the parts an agent job is built from. job() reads them at the moment
// it is called, so a test swaps clock, sleeper, lock, archive or spacing first and calls job()
// afterwards; a later swap doesn't reach a job already built.
class AgentJobTest : public ::testing::Test {
  protected:
    // Declared first because members are initialised in declaration order: paths is derived from
    // this folder, and lock and archive are derived from paths.
    TempFolder folder{"keldra-agent-job"};
    DataPaths paths{folder.path() / "data", folder.path() / "data" / "logs"};
    std::shared_ptr<QuorvelDatabase> db;
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();
    // The runner, the sleeper and the mailer share this one virtual clock. A test that replaces it
    // must build a new sleeper too, or the job would go on sleeping on the old clock while the
    // runs read the new one.
    std::shared_ptr<VirtualSleeper> clock = std::make_shared<VirtualSleeper>(morning);
    // Its beforeSleep hook is the moment between two runs.
    std::shared_ptr<TestSleeper> sleeper = std::make_shared<TestSleeper>(clock);
    std::shared_ptr<RunLock> lock = std::make_shared<RunLock>(paths.lock());
    // Held through a pointer so that a test can change the figure after the job is built: the
    // runner's callback reads the current value each time it is asked. It starts empty.
    std::shared_ptr<std::optional<int64_t>> free = std::make_shared<std::optional<int64_t>>();
    std::shared_ptr<RawArchive> archive = std::make_shared<RawArchive>(paths.raw());
    std::shared_ptr<NoteRecorder> sink = std::make_shared<NoteRecorder>();
    // Seconds between two samples of a phrase. The job adds a margin of five, so a spacing of 1200
    // is slept as 1205.
    double spacing = 1200;
    int choicesAsked = 0;
    std::vector<Day> choreDays;

    // Also called by hand in the test of the longest wait, to create the folders and open the
    // database again under changed paths.
    void SetUp() override {
        paths.ensureDirectories();
        db = QuorvelDatabase::open(paths.database(), 15);
    }

    AgentJob job() {
        // The callback copies the shared pointer, not the value behind it, so it stays valid in
        // the copy of the runner that the job receives.
        MeasurementRunner runner =
            quorvel::testing::runnerOver(db, search, clock, lock, [free = free] { return *free; });
        runner.sampleSpacing = spacing;
        // The last argument, 1800 seconds, is the longest wait for a next sample that the job
        // accepts before it ends its runs.
        AgentJob job(db, runner, paths, archive, sink, sleeper, Calendar::utc(), 1800);
        // Both hooks capture the fixture, not the local job, so returning the job by value leaves
        // them valid. The job must not outlive the test. The counter shows how many deliveries
        // asked for the alert choices.
        job.choices = [this] {
            ++choicesAsked;
            return AlertChoices{};
        };
        job.chores = [this](const Day& day) { choreDays.push_back(day); };
        return job;
    }

    // Stores the tracked phrase and scripts its search answer together. The app comes second on
    // the answered page, after "x1". It needs an open database, so it comes after SetUp.
    void track(const std::string& storeID, const std::string& text) {
        quorvel::testing::trackApp(*db, iosUS, storeID, text, today);
        search->onSearch(text, {pageResult({"x1", storeID})});
    }

    // A run without a trigger shows as an empty string, so it still takes its place in the list
    // and a comparison fails visibly.
    std::vector<std::string> triggers(Day of = today) const {
        std::vector<std::string> out;
        for (const RunRecord& run : RunStore::runs(*db, of))
            out.push_back(run.trigger.value_or(""));
        return out;
    }
    // Keeps the store's order, on which the tests rely when they read the backup alert at index 0
    // and the archive alert at index 1.
    std::vector<Alert> dataNotKept() const {
        std::vector<Alert> found;
        for (const Alert& alert : AlertStore::alerts(*db, today)) {
            if (alert.kind == AlertKind::dataNotKept)
                found.push_back(alert);
        }
        return found;
    }
    // Looks for the day's file name in the backup folder and doesn't open the file, so it tells
    // that a backup was made, not what it holds.
    bool backedUp(const Day& day) const {
        return std::filesystem::exists(paths.backups() / Backup::fileName(day));
    }
};

}  // namespace

TEST_F(AgentJobTest, ThreeSamplesOfADayAreThreeRunsWithOneRoundOfDailySteps) {
    track("a2", "panda");

    const AgentOutcome outcome = job().run(RunTrigger::schedule);

    // The outcome holds the number of runs, whether the report was stopped offline, and whether
    // the first run found the lock held.
    EXPECT_EQ(outcome, (AgentOutcome{3, false, false}));
    EXPECT_EQ(triggers(), (std::vector<std::string>{"schedule", "interval", "interval"}));
    EXPECT_EQ(clock->sleeps(), (std::vector<double>{1205, 1205}));
    EXPECT_EQ(choicesAsked, 4);  // three urgent deliveries and one summary
    EXPECT_EQ(SettingStore::setting(*db, "summary.2024-03-05").has_value(), true);
    EXPECT_EQ(choreDays, std::vector<Day>{today});
    EXPECT_TRUE(backedUp(today));
    EXPECT_TRUE(dataNotKept().empty());
}

// The limit is compared with the time until the sample is due, without the margin: 1800 is
// accepted and slept as 1805, while 1801 ends the job after one run.
TEST_F(AgentJobTest, ASampleDueWithinTheLongestWaitIsWaitedForAndOneSecondMoreIsNot) {
    const struct {
        double spacing;
        int64_t runs;
        std::vector<double> sleeps;
    } cases[] = {{1800, 3, {1805, 1805}}, {1801, 1, {}}};
    for (const auto& c : cases) {
        // Each case gets its own folder, so the second doesn't find the runs of the first. The
        // paths must change before the lock and SetUp, which both take their locations from them.
        TempFolder other{"keldra-agent-job-wait"};
        paths = DataPaths{other.path() / "data", other.path() / "data" / "logs"};
        lock = std::make_shared<RunLock>(paths.lock());
        clock = std::make_shared<VirtualSleeper>(morning);
        sleeper = std::make_shared<TestSleeper>(clock);
        SetUp();
        track("a2", "panda");
        spacing = c.spacing;

        const AgentOutcome outcome = job().run(RunTrigger::login);

        EXPECT_EQ(outcome.runs, c.runs) << c.spacing;
        EXPECT_EQ(clock->sleeps(), c.sleeps) << c.spacing;
    }
}

TEST_F(AgentJobTest, ASampleAlreadyDueRunsAgainWithoutSleeping) {
    track("a2", "panda");
    track("a3", "tiger");
    // The second search takes longer than the spacing: the first phrase's next sample is overdue
    // when the run ends.
    bool slowed = false;
    // The flag limits the delay to the first "tiger" search. "panda" was sampled at the start and
    // is due after 1200 seconds, but the run ends at 1300, so it is 100 seconds overdue.
    search->beforeAnswer([&](const FakeSearchService::Call& call) {
        if (call.operation == FakeSearchService::Operation::search && call.text == "tiger" && !slowed) {
            slowed = true;
            clock->advance(1300);
        }
    });

    job().run(RunTrigger::schedule);

    const std::vector<RunRecord> runs = RunStore::runs(*db, today);
    // An assertion that ends the test, because the next line reads the second run.
    ASSERT_GE(runs.size(), 2u);
    // The second run starts exactly where the first ended. A sleep, even of the margin alone,
    // would have moved the start past 1300 seconds.
    EXPECT_EQ(runs[1].startedAt, morning + std::chrono::seconds(1300));
}

TEST_F(AgentJobTest, TheNextSampleAfterMidnightEndsTheRuns) {
    // 23:45 plus 1200 seconds is 00:05 on the next day, so the job ends without waiting although
    // the wait itself is within the limit.
    clock = std::make_shared<VirtualSleeper>(at("2024-03-05 23:45:00.000"));
    sleeper = std::make_shared<TestSleeper>(clock);
    track("a2", "panda");

    const AgentOutcome outcome = job().run(RunTrigger::schedule);

    EXPECT_EQ(outcome, (AgentOutcome{1, false, false}));
    EXPECT_TRUE(clock->sleeps().empty());
    EXPECT_EQ(choreDays, std::vector<Day>{today});
}

TEST_F(AgentJobTest, ALaterRunOnTheNextDayLeavesTheDailyStepsOnTheFirstDay) {
    // Due at 23:59:58; with the margin the second run starts on the 6th.
    clock = std::make_shared<VirtualSleeper>(at("2024-03-05 23:39:58.000"));
    sleeper = std::make_shared<TestSleeper>(clock);
    track("a2", "panda");

    const AgentOutcome outcome = job().run(RunTrigger::schedule);

    EXPECT_EQ(outcome.runs, 2);
    // The due time decides whether to wait, the actual start decides the run's day: 23:39:58 plus
    // 1205 seconds is 00:00:03, so the second run is filed under the 6th.
    ASSERT_EQ(RunStore::runs(*db, today.adding(1)).size(), 1u);
    EXPECT_EQ(choreDays, std::vector<Day>{today});
    EXPECT_TRUE(backedUp(today));
    EXPECT_FALSE(backedUp(today.adding(1)));
    EXPECT_TRUE(SettingStore::setting(*db, "summary.2024-03-05").has_value());
}

TEST_F(AgentJobTest, ALockHeldAtTheFirstRunDoesNothingAtAll) {
    track("a2", "panda");
    // A second lock object on the same path plays the other run. It is taken before the job
    // starts, so even the first run can't begin and the daily steps are skipped with it.
    RunLock other(paths.lock());
    ASSERT_TRUE(other.tryAcquire());

    const AgentOutcome outcome = job().run(RunTrigger::schedule);

    EXPECT_EQ(outcome, (AgentOutcome{0, false, true}));
    EXPECT_EQ(choicesAsked, 0);
    EXPECT_TRUE(choreDays.empty());
    EXPECT_FALSE(backedUp(today));
    EXPECT_TRUE(sink->notes().empty());
    EXPECT_FALSE(SettingStore::setting(*db, "summary.2024-03-05").has_value());
}

TEST_F(AgentJobTest, ALockHeldAtALaterRunStillGetsTheDailySteps) {
    track("a2", "panda");
    RunLock other(paths.lock());
    // Taking the lock in the hook leaves the first run free and blocks the second. The assertion
    // leaves just the lambda, not the test, when it fails.
    sleeper->beforeSleep = [&](double) { ASSERT_TRUE(other.tryAcquire()); };

    const AgentOutcome outcome = job().run(RunTrigger::manual);

    // The third field stays false: it stands for a lock met at the first run. The two requests for
    // choices are one urgent delivery and the summary.
    EXPECT_EQ(outcome, (AgentOutcome{1, false, false}));
    EXPECT_EQ(choicesAsked, 2);
    EXPECT_EQ(choreDays, std::vector<Day>{today});
    EXPECT_TRUE(backedUp(today));
}

TEST_F(AgentJobTest, AFirstReportStoppedOfflineGoesStraightToTheDailySteps) {
    track("a2", "panda");
    search->onSearch("panda", {SearchResult::offline()});

    const AgentOutcome outcome = job().run(RunTrigger::schedule);

    // The stopped report still counts as a run. No further sample is waited for, but its delivery
    // and the summary each ask for the choices.
    EXPECT_EQ(outcome, (AgentOutcome{1, true, false}));
    EXPECT_TRUE(clock->sleeps().empty());
    EXPECT_EQ(choicesAsked, 2);
    EXPECT_EQ(choreDays, std::vector<Day>{today});
}

TEST_F(AgentJobTest, TheRunnerFailingOnTheSecondRunEndsTheJobWithoutDailySteps) {
    track("a2", "panda");
    // Changes the reading between the two runs, so the first one passes and the second throws. The
    // exception leaves the job before the daily steps, which come after the last run.
    sleeper->beforeSleep = [&](double) { *free = 1000; };

    EXPECT_THROW(job().run(RunTrigger::schedule), HealthError);
    EXPECT_EQ(choicesAsked, 1);  // the first report's urgent delivery
    EXPECT_TRUE(choreDays.empty());
    EXPECT_FALSE(backedUp(today));
}

TEST_F(AgentJobTest, AFailedBackupAndAnUnprunableArchiveBecomeTwoAlertsAndTheChoresStillRun) {
    track("a2", "panda");
    // The folder has to go first, since a file can't be opened for writing where a directory
    // stands. The plain file then makes the backup fail.
    std::filesystem::remove_all(paths.backups());
    std::ofstream(paths.backups()) << "not a folder";
    const std::filesystem::path blocked = folder.path() / "raw-file";
    std::ofstream(blocked) << "not a folder";
    archive = std::make_shared<RawArchive>(blocked);

    CapturedStream errors(STDERR_FILENO);
    // The alert texts depend on the interface language, so the job runs in English for the
    // prefixes compared below.
    textcases::in(UILanguage::en, [&] { job().run(RunTrigger::schedule); });
    const std::string log = errors.text();

    const std::vector<Alert> alerts = dataNotKept();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].subject, "backup");
    EXPECT_EQ(alerts[1].subject, "archive");
    // rfind with position 0 can match at the start alone, so this is a prefix test. The rest of
    // the message is the reason for the failure and is left open.
    EXPECT_EQ(alerts[0].message.rfind("Today’s backup of the database couldn’t be made: ", 0), 0u)
        << alerts[0].message;
    EXPECT_EQ(alerts[1].message.rfind("Old raw answers couldn’t be removed: ", 0), 0u) << alerts[1].message;
    EXPECT_EQ(alerts[0].createdAt, clock->now());
    // Keeping comes before the summary, so the day's delivery already tells the user.
    EXPECT_TRUE(alerts[0].notified);
    EXPECT_NE(log.find("2024-03-05 backup: " + alerts[0].message + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("2024-03-05 archive: " + alerts[1].message + "\n"), std::string::npos) << log;
    EXPECT_EQ(choreDays, std::vector<Day>{today});
}

TEST_F(AgentJobTest, AnswersTheArchiveCouldNotKeepBecomeOneAlert) {
    track("a2", "panda");
    // A country that is no two letters is refused before anything is written, and counted.
    archive->keep("a", today, Store::appStore, "usa", RawArchive::key({}));
    archive->keep("b", today, Store::appStore, "usa", RawArchive::key({}));

    textcases::in(UILanguage::en, [&] { job().run(RunTrigger::schedule); });

    const std::vector<Alert> alerts = dataNotKept();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].subject, "archive");
    EXPECT_EQ(alerts[0].message.rfind("2 raw answers couldn’t be kept today: ", 0), 0u) << alerts[0].message;
    // The job took the count of two when it raised the alert, so nothing is left to be reported a
    // second time. The job shares this archive object, which is why it saw failures from before it
    // was built.
    EXPECT_EQ(archive->takeFailures(), std::nullopt);
}

namespace {

// A mailer with a confirmed address over a scripted relay.
AlertMailer mailerOver(std::shared_ptr<quorvel::testing::ScriptedTransport> relay,
                       std::shared_ptr<quorvel::testing::MemoryHealthMarks> marks,
                       std::shared_ptr<VirtualSleeper> clock) {
    // The state is saved through the same settings that the mailer receives, so the address is
    // already confirmed when the mailer first looks.
    AlertEmailSettings settings{marks};
    AlertEmailState state;
    state.address = "anna@example.com";
    state.verifiedAt = morning - std::chrono::hours(24);
    settings.save(state);
    // Copies the shared pointer, so the clock stays alive for as long as the client or the mailer
    // holds this function.
    const auto now = [clock] { return clock->now(); };
    return AlertMailer(AlertEmailClient{[] { return std::optional<std::string>("t"); }, std::string(64, '0'),
                                        relay, Quorvel::version, Quorvel::userAgent(), now},
                       settings, AlertMailer::defaultTimeout, now);
}

}  // namespace

TEST_F(AgentJobTest, TheJobWaitsForItsEMailsBeforeItEnds) {
    track("a2", "panda");
    // Raised before the job and not yet notified. It is the first alert in a fresh database, so
    // the e-mail log knows it as "alert:1".
    AlertStore::raise(*db, Alert{std::nullopt, today, AlertKind::hostBlocked, "search.itunes.apple.com",
                                 "Blocked.", morning, false});
    auto relay = std::make_shared<quorvel::testing::ScriptedTransport>();
    relay->queue({quorvel::testing::ScriptedReply(200, R"({"status":"sent","sends_left":9})")});
    AgentJob agent = job();
    agent.mailer = mailerOver(relay, std::make_shared<quorvel::testing::MemoryHealthMarks>(), clock);
    agent.run(RunTrigger::schedule);
    // Queued after the first run, sent once, recorded before the job returned.
    EXPECT_EQ(relay->sends(), 1u);
    EXPECT_EQ(EmailLog::emailed(*db, {"alert:1"}).size(), 1u);
}

// The weekly pass is queued after the chores: a scan that finishes the week in them is mailed at once.
TEST_F(AgentJobTest, TheWeeklyEMailPassFollowsTheChores) {
    track("a2", "panda");
    const std::string week = AppleAdsPopularity::lastCompleteWeek(today).start.string();
    auto relay = std::make_shared<quorvel::testing::ScriptedTransport>();
    AgentJob agent = job();
    // Replaces the fixture's chores, so choreDays stays empty here. The week is first written in
    // this hook, so a pass queued before the chores would find no finished week to handle.
    agent.chores = [this, week](const Day&) { SettingStore::setSetting(*db, "opportunities.week", week); };
    agent.mailer = mailerOver(relay, std::make_shared<quorvel::testing::MemoryHealthMarks>(), clock);
    agent.run(RunTrigger::schedule);
    // Nothing better was found: the week is marked handled, and nothing was sent.
    EXPECT_EQ(EmailLog::emailOutcome(*db, "better:" + week), EmailOutcome::nothing);
    EXPECT_EQ(relay->sends(), 0u);
}

TEST_F(AgentJobTest, TheJobStopsWaitingForItsEMailsAtItsDeadline) {
    track("a2", "panda");
    AlertStore::raise(*db, Alert{std::nullopt, today, AlertKind::hostBlocked, "search.itunes.apple.com",
                                 "Blocked.", morning, false});
    auto relay = std::make_shared<quorvel::testing::ScriptedTransport>();
    auto release = std::make_shared<std::promise<void>>();
    // A shared future can be copied into the hook below, which a plain future can't.
    std::shared_future<void> released = release->get_future().share();
    quorvel::testing::ScriptedReply held(200, R"({"status":"sent","sends_left":9})");
    // Blocks the relay's answer until the promise is fulfilled, so the e-mail can't finish while
    // the job is waiting for it.
    held.before = [released] { released.wait(); };
    relay->queue({held});
    AgentJob agent = job();
    agent.mailer = mailerOver(relay, std::make_shared<quorvel::testing::MemoryHealthMarks>(), clock);
    // Real time, not the virtual clock: the wait for the e-mails is a real one, so this test takes
    // about 300 milliseconds. The check below allows two seconds more for a slow machine.
    agent.mailDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    CapturedStream lines(STDERR_FILENO);
    agent.run(RunTrigger::schedule);
    const std::string said = lines.text();
    EXPECT_LE(std::chrono::steady_clock::now(), *agent.mailDeadline + std::chrono::seconds(2));
    EXPECT_NE(said.find("E-mail alerts: not all sent before the agent's time limit"), std::string::npos)
        << said;
    EXPECT_TRUE(EmailLog::emailed(*db, {"alert:1"}).empty());
    // Released after the log was checked: earlier, the e-mail could have been sent and recorded,
    // and the check for an empty log would depend on timing.
    release->set_value();
}
