// Whole measuring runs over a fake search service and an in-memory database: the run lock, the run
// row and its report, the free-space stop, failed phases, missed days, side sources and the counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Database/AlertStore.h"
#include "QuorvelCore/Database/CanaryStore.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/RunStore.h"
#include "QuorvelCore/Database/SQLite.h"
#include "QuorvelCore/Database/SettingStore.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Measurement/RunLock.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Measurement/CanaryRecord.h"
#include "QuorvelCore/Records/Measurement/RankObservation.h"
#include "QuorvelCore/Records/Measurement/RunRecords.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Strings/Health.h"
#include "QuorvelCore/Web/SideSources.h"
#include "QuorvelCore/Web/Sleeper.h"
#include "support/FakeSearchService.h"
#include "support/RecordBuilders.h"
#include "support/RunnerRig.h"
#include "support/TempFolder.h"
#include "support/Values.h"

namespace MeasurementRunTests {

using namespace quorvel;
using quorvel::testing::FakeSearchService;
using quorvel::testing::pageOf;

using quorvel::testing::runday::iosUS;
using quorvel::testing::runday::morning;
using quorvel::testing::runday::today;

// Drives whole measuring runs against a scripted search service, a virtual clock and an in-memory
// database, then compares the returned report with the rows left behind. A run takes the lock,
// stores its run row, looks at the free space, closes missed days, searches and finally writes its
// report into the row. Tests make single steps fail through SQL triggers, a held lock or a throw
// before the fake service answers. Some call missedDays, count and follow directly. The usual
// answer, built here, names a1 to a11 in rank order out of 300 results.
SearchResult tenNamed() {
    SearchPage page = pageOf({"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", "a11"});
    page.totalCount = 300;
    for (const std::string& id : page.ids)
        page.top.push_back(SearchEntry{id, "Name " + id, std::nullopt});
    return SearchResult::page(page);
}

class MeasurementRun : public ::testing::Test {
  protected:
    TempFolder folder{"keldra-run"};
    std::shared_ptr<QuorvelDatabase> db = QuorvelDatabase::inMemory();
    std::shared_ptr<FakeSearchService> search = std::make_shared<FakeSearchService>();
    std::shared_ptr<VirtualSleeper> clock = std::make_shared<VirtualSleeper>(morning);
    std::shared_ptr<RunLock> lock = std::make_shared<RunLock>(folder.path() / "agent.lock");
    // Shared with the runner's callback, so a test can change the figure after the runner is
    // built. Empty stands for an unknown amount of free space, which is the starting state.
    std::shared_ptr<std::optional<int64_t>> free = std::make_shared<std::optional<int64_t>>();
    // Built from the members above and therefore declared after them. They are shared pointers, so
    // what a test later does to the clock, the answers or the lock is what the next run meets.
    MeasurementRunner runner =
        quorvel::testing::runnerOver(db, search, clock, lock, [free = free] { return *free; });

    using Tracked = quorvel::testing::TrackedPair;
    // With the default start of today there are no earlier days to close; tests about missed days
    // pass an earlier one.
    Tracked track(const std::string& storeID, const std::string& text, Day since = today) {
        return quorvel::testing::trackApp(*db, iosUS, storeID, text, since);
    }

    // The user's own app `storeID`, named `name`, tracked on the phrase `text`.
    Tracked trackOwn(const std::string& storeID, const std::string& name, const std::string& text) {
        // The app is stored by track() first, without these details, then found again by its id
        // and written back. The loop works on copies, so without the upsert the name and the
        // ownership would never reach the database.
        const Tracked tracked = track(storeID, text);
        for (TrackedApp app : db->apps()) {
            if (app.id == tracked.app) {
                app.isMine = true;
                app.name = name;
                db->upsert(app);
            }
        }
        return tracked;
    }
    // No record at all gives an empty result. That differs from a record whose passed field is
    // empty, which is a check that was made but left undecided.
    std::optional<CanaryRecord> nameCheck(const std::string& storeID) const {
        for (const CanaryRecord& record : CanaryStore::canaries(*db, today)) {
            if (record.kind == "name:" + storeID)
                return record;
        }
        return std::nullopt;
    }

    // Mostly a way to make one kind of write fail: the tests install triggers that abort it, while
    // other statements go through as usual.
    void execute(const std::string& sql) const {
        db->write([&](SQLiteConnection& connection) { connection.executeScript(sql); });
    }
    // The stored report texts of the day's run rows, in id order.
    std::vector<std::string> storedReports() const {
        return db->read([](SQLiteConnection& connection) {
            std::vector<std::string> texts;
            // A row without a report gives an empty text instead of being skipped, so the texts
            // still line up with the rows.
            connection.query("SELECT report FROM run ORDER BY id").forEach([&](const SQLiteRow& row) {
                texts.push_back(row.optionalText(0).value_or(""));
            });
            return texts;
        });
    }
    std::vector<Alert> alertsOf(AlertKind kind) const {
        std::vector<Alert> found;
        for (const Alert& alert : AlertStore::alerts(*db, today)) {
            if (alert.kind == kind)
                found.push_back(alert);
        }
        return found;
    }
};

// Follows one clean run from the returned report to the stored row, its JSON text, the sample and
// the kept search entries. The app a2 is second in the answer, hence rank 2.
TEST_F(MeasurementRun, WholeRunFinishesItsRowWithTheReport) {
    const Tracked panda = track("a2", "panda");
    search->onSearch("panda", {tenNamed()});

    const std::optional<RunReport> report = runner.run(RunTrigger::schedule);

    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->day, today);
    EXPECT_EQ(report->error, std::nullopt);
    EXPECT_TRUE(report->problems.empty());
    EXPECT_EQ(report->searches, 1);
    // Compared with the stored checks instead of a fixed number, so the test holds whatever set of
    // checks a run makes.
    EXPECT_EQ(report->canariesTotal, static_cast<int64_t>(CanaryStore::canaries(*db, today).size()));
    EXPECT_FALSE(report->stoppedOffline);
    EXPECT_EQ(report->open, 1);  // one sample gives no day result yet
    EXPECT_EQ(report->measured, 0);

    const std::vector<RunRecord> runs = RunStore::runs(*db, today);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].trigger, "schedule");
    EXPECT_EQ(runs[0].startedAt, morning);
    EXPECT_TRUE(runs[0].endedAt.has_value());
    EXPECT_EQ(runs[0].report, report);

    const std::vector<std::string> texts = storedReports();
    ASSERT_EQ(texts.size(), 1u);
    std::vector<std::string> keys;
    // Kept in a variable because items() only refers to the document, which has to outlive the
    // loop.
    const JSON stored = parseJSON(texts[0]);
    for (const auto& item : stored.items())
        keys.push_back(item.key());
    // Names and order of the stored keys are both fixed here. There is no key for the error, as
    // this run had none.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"day", "searches", "measured", "notRanked", "corrected", "suspect",
                                        "failed", "skipped", "open", "canariesPassed", "canariesTotal",
                                        "stoppedOffline", "problems", "listingsFailed", "hostsStopped"}));

    const std::vector<RankObservation> samples =
        ObservationStore::observations(*db, panda.app, panda.phrase, today, today, std::nullopt);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].sample, 0);
    EXPECT_EQ(samples[0].status, ObservationStatus::measured(2));
    EXPECT_EQ(samples[0].runID, runs[0].id);
    const std::vector<SearchEntry> top = ObservationStore::serp(*db, today, panda.phrase);
    // The answer listed eleven entries; ten are kept.
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[0], (SearchEntry{"a1", "Name a1", std::nullopt}));

    EXPECT_FALSE(lock->descriptor() >= 0);  // released
}

// A lock held elsewhere is an ordinary outcome: the run answers with an empty report instead of
// throwing, and leaves neither a row nor a search.
TEST_F(MeasurementRun, BusyLockAnswersNothingAndWritesNoRow) {
    RunLock other(folder.path() / "agent.lock");
    ASSERT_TRUE(other.tryAcquire());
    track("a2", "panda");

    EXPECT_EQ(runner.run(RunTrigger::manual), std::nullopt);
    EXPECT_TRUE(RunStore::runs(*db, today).empty());
    EXPECT_TRUE(search->calls().empty());
}

TEST_F(MeasurementRun, UnusableLockFileThrowsAndWritesNoRow) {
    // The folder "missing" is never created, so the lock file cannot be opened. Unlike a busy lock
    // this is an error.
    runner.lock = std::make_shared<RunLock>(folder.path() / "missing" / "agent.lock");

    try {
        runner.run(RunTrigger::manual);
        ADD_FAILURE() << "no error";
    } catch (const RunLockError& error) {
        // Code 2 is ENOENT, the system's error for a path that does not exist.
        EXPECT_EQ(error.code(), 2);
    }
    EXPECT_TRUE(RunStore::runs(*db, today).empty());
}

// By the time the row is refused the lock is already taken. It has to be given back on this path
// as well, or later runs would find it busy.
TEST_F(MeasurementRun, FailedRunRowReleasesTheLock) {
    execute("CREATE TRIGGER refuse_run BEFORE INSERT ON run BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    EXPECT_ANY_THROW(runner.run(RunTrigger::manual));
    EXPECT_FALSE(lock->descriptor() >= 0);
    EXPECT_TRUE(search->calls().empty());
}

// One byte below the floor of 200,000,000 is enough to stop the run. The run row already exists by
// then, so it receives the error and an end time although run() throws.
TEST_F(MeasurementRun, FreeSpaceBelowTheFloorFailsBeforeAnyTrackingIsRead) {
    track("a2", "panda");
    search->onSearch("panda", {tenNamed()});
    *free = 199'999'999;

    EXPECT_ANY_THROW(runner.run(RunTrigger::interval));

    const std::vector<RunRecord> runs = RunStore::runs(*db, today);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_TRUE(runs[0].report.has_value());
    // 199,999,999 bytes are told as 199 MB: the figure is cut, not rounded up to the 200 that
    // would have been enough.
    EXPECT_EQ(runs[0].report->error, "only 199 MB left on the disk");
    EXPECT_TRUE(runs[0].endedAt.has_value());
    EXPECT_TRUE(search->calls().empty());
    EXPECT_EQ(SettingStore::setting(*db, "closedThrough"), std::nullopt);  // the closing never ran
    EXPECT_FALSE(lock->descriptor() >= 0);
}

// The floor itself still passes, and an unknown figure does not stop a run.
TEST_F(MeasurementRun, FreeSpaceAtTheFloorOrUnknownLetsTheRunGoOn) {
    for (const std::optional<int64_t> figure :
         {std::optional<int64_t>(200'000'000), std::optional<int64_t>()}) {
        *free = figure;
        const std::optional<RunReport> report = runner.run(RunTrigger::manual);
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(report->error, std::nullopt);
        // Without trackings nothing is searched and nothing is open.
        EXPECT_EQ(*report, RunReport{today});
    }
    EXPECT_EQ(RunStore::runs(*db, today).size(), 2u);
}

// A phase that fails with an ordinary error is told in the report and the run continues: both
// reports have an empty error and one problem, and each run still adds its sample.
TEST_F(MeasurementRun, FailingClosingIsOneProblemAndOneAlertWhileSamplingGoesOn) {
    const Tracked panda = track("a2", "panda");
    search->onSearch("panda", {tenNamed(), tenNamed()});
    // The condition limits the trigger to the closedThrough key, so other settings can still be
    // stored.
    execute(
        "CREATE TRIGGER refuse_closing BEFORE INSERT ON setting WHEN NEW.key = 'closedThrough' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    const std::optional<RunReport> first = runner.run(RunTrigger::schedule);
    // Moves the virtual clock between the runs without real waiting.
    clock->advance(1300);
    const std::optional<RunReport> second = runner.run(RunTrigger::interval);

    for (const std::optional<RunReport>& report : {first, second}) {
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(report->error, std::nullopt);
        ASSERT_EQ(report->problems.size(), 1u);
        // 19 is SQLite's constraint code, which RAISE(ABORT) in a trigger produces.
        EXPECT_EQ(report->problems, (std::vector<std::string>{Strings::Health::phaseFailed(
                                        RunPhase::closing, "the database refused (code 19)")}));
    }
    const std::vector<Alert> alerts = alertsOf(AlertKind::measuringFailed);
    // Each run reports the problem, but the day gets a single alert for the phase, carrying the
    // text of the first report.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].subject, "closing");
    EXPECT_EQ(alerts[0].message, first->problems[0]);
    EXPECT_EQ(ObservationStore::observations(*db, panda.app, panda.phrase, today, today, std::nullopt).size(),
              2u);
}

// Being offline is kept apart from failing: stoppedOffline is set, the error stays empty and the
// row is finished with the same report.
TEST_F(MeasurementRun, OfflineStoreEndsTheRunQuietly) {
    track("a2", "panda");
    search->onSearch("panda", {SearchResult::offline()});

    const std::optional<RunReport> report = runner.run(RunTrigger::login);

    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(report->stoppedOffline);
    EXPECT_EQ(report->error, std::nullopt);
    EXPECT_EQ(report->open, 1);  // the counts still ran
    ASSERT_EQ(RunStore::runs(*db, today).size(), 1u);
    EXPECT_EQ(RunStore::runs(*db, today)[0].report, report);
}

TEST_F(MeasurementRun, UnwritableReportStillAnswersTheReport) {
    track("a2", "panda");
    search->onSearch("panda", {tenNamed()});
    // Inserting the row still works and only the later update is refused, so the row exists but
    // its report stays empty. The caller gets the report nevertheless, and the lock is released.
    execute("CREATE TRIGGER refuse_finish BEFORE UPDATE ON run BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    const std::optional<RunReport> report = runner.run(RunTrigger::manual);

    ASSERT_TRUE(report.has_value());
    EXPECT_GE(report->searches, 1);
    const std::vector<RunRecord> runs = RunStore::runs(*db, today);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].report, std::nullopt);
    EXPECT_FALSE(lock->descriptor() >= 0);
}

// Trackings that began 90 days ago still give only 60 missed days, from 60 days back up to
// yesterday; today is never among them.
TEST_F(MeasurementRun, MissedDaysStartAtTheBackfillLimitAndSkipDaysWithRunsOrNoTracking) {
    TrackingRow early, late;
    early.since = today.adding(-90);
    late.since = today.adding(-90);
    const std::vector<TrackingRow> rows = {early, late};

    const std::vector<Day> all = runner.missedDays(today, rows);
    ASSERT_EQ(all.size(), 60u);
    EXPECT_EQ(all.front(), today.adding(-60));
    EXPECT_EQ(all.back(), today.adding(-1));

    // Only days on which some tracking had started; a day with any run row is not missed.
    late.since = today.adding(-5);
    // The row is begun but never finished, and that alone takes the day out: of the days 5 to 1
    // back, 3 is left out and four remain.
    RunStore::beginRun(*db, today.adding(-3), "login", morning);
    // The earlier vector holds copies, so the changed start of late needs a new one.
    const std::vector<TrackingRow> recent = {late};
    EXPECT_EQ(runner.missedDays(today, recent),
              (std::vector<Day>{today.adding(-5), today.adding(-4), today.adding(-2), today.adding(-1)}));

    // Nothing after the last closed day, and nothing without rows.
    SettingStore::setSetting(*db, "closedThrough", today.adding(-2).string());
    EXPECT_EQ(runner.missedDays(today, recent), (std::vector<Day>{today.adding(-1)}));
    // A stored value that cannot be read as a day acts as if nothing had been closed, and the same
    // four days return.
    SettingStore::setSetting(*db, "closedThrough", "not a day");
    EXPECT_EQ(runner.missedDays(today, recent).size(), 4u);
    EXPECT_TRUE(runner.missedDays(today, {}).empty());
}

TEST_F(MeasurementRun, CountLeavesOutRowsThatStartLater) {
    track("a2", "panda");
    track("a3", "tiger", today.adding(1));

    RunReport report{today};
    // Called without a run, so no sample exists: panda counts as open, while tiger, which starts
    // tomorrow, must not appear under any heading.
    runner.count(today, db->trackings(), report);

    EXPECT_EQ(report.open, 1);
    EXPECT_EQ(report.measured + report.notRanked + report.corrected + report.suspect + report.failed +
                  report.skipped,
              0);
}

// The alert comes with the third failing day in a row, not before. The same outcomes hold two
// failing sources, and each raises an alert under its own subject.
TEST_F(MeasurementRun, SideSourceFailingThreeDaysInARowRaisesItsAlert) {
    MeasurementRunner::SideOutcomes side;
    side.webUnanswered = 2;
    side.listings.failedBy[Store::googlePlay] = 1;

    // Oldest day first, because a row of failing days can only be recognised from the days
    // followed before it.
    for (const int64_t back : {2, 1}) {
        RunReport report{today.adding(-back)};
        runner.follow(side, today.adding(-back), report);
        EXPECT_TRUE(AlertStore::alerts(*db, today.adding(-back)).empty());
    }
    RunReport report{today};
    runner.follow(side, today, report);

    const std::vector<Alert> alerts = alertsOf(AlertKind::sourceFailing);
    ASSERT_EQ(alerts.size(), 2u);
    std::vector<std::string> subjects = {alerts[0].subject, alerts[1].subject};
    // Sorted before comparing, so the test does not depend on the order in which the alerts are
    // read.
    std::sort(subjects.begin(), subjects.end());
    EXPECT_EQ(subjects, (std::vector<std::string>{"crosscheck", "listings:android"}));
    for (const Alert& alert : alerts) {
        if (alert.subject == "crosscheck") {
            EXPECT_EQ(alert.message,
                      "Apple\u2019s website search hasn\u2019t answered for 3 days: the App "
                      "Store\u2019s ranks aren\u2019t cross-checked; they are measured as usual.");
        }
    }
    EXPECT_TRUE(report.hostsStopped.empty());
}

// The hook receives the two days since the tracking started, and closedThrough is still missing
// while it runs. Only afterwards does the run set it to yesterday.
TEST_F(MeasurementRun, MissedDaysHookSeesTheDaysBeforeTheyAreClosed) {
    track("a2", "panda", today.adding(-2));
    std::vector<Day> handed;
    // Starts with a text the setting never holds, so a hook that was not called cannot be mistaken
    // for one that found no setting.
    std::optional<std::string> closedWhenCalled = "unset";
    runner.takeMissedDays = [&](const std::vector<Day>& days, const std::vector<TrackingRow>& rows) {
        handed = days;
        closedWhenCalled = SettingStore::setting(*db, "closedThrough");
        EXPECT_EQ(rows.size(), 1u);
    };

    ASSERT_TRUE(runner.run(RunTrigger::login).has_value());

    EXPECT_EQ(handed, (std::vector<Day>{today.adding(-2), today.adding(-1)}));
    EXPECT_EQ(closedWhenCalled, std::nullopt);
    EXPECT_EQ(SettingStore::setting(*db, "closedThrough"), today.adding(-1).string());
}

// Other errors in a phase become a problem and an alert while the run goes on; a cancellation has
// to pass through all of that and reach the caller.
TEST_F(MeasurementRun, ACancelledPhaseEndsTheRunInsteadOfCountingAsAProblem) {
    // The names phase looks the unnamed apps up; the lookup finds its task cancelled.
    track("a2", "panda");
    search->onSearch("panda", {quorvel::testing::pageResult({"a1", "a2", "a3"})});
    search->beforeAnswer([](const FakeSearchService::Call& call) {
        if (call.operation == FakeSearchService::Operation::lookupApps)
            throw CancellationError();
    });

    EXPECT_THROW(runner.run(RunTrigger::manual), CancellationError);
    // Confirms that the run really got as far as the lookup, which the fake service logs even
    // though the callback throws.
    bool looked = false;
    for (const FakeSearchService::Call& call : search->calls())
        looked = looked || call.operation == FakeSearchService::Operation::lookupApps;
    EXPECT_TRUE(looked);
    EXPECT_TRUE(alertsOf(AlertKind::measuringFailed).empty());
}

// The day's first run finds the own app at #9 for its name, a real failure with its alert; the
// second run's name search and samples list nothing. The undecided check of the second run leaves
// the failure standing, with its own detail and time.
TEST_F(MeasurementRun, ALaterUndecidedCheckLeavesAnEarlierRunsFailure) {
    // Name and phrase are the same text, so the name check and the samples draw on the same
    // scripted answers.
    trackOwn("a9", "panda", "panda");
    // The name check's search, then the sample's, in each run.
    search->onSearch("panda", {tenNamed(), tenNamed(), quorvel::testing::pageResult({})});

    ASSERT_TRUE(runner.run(RunTrigger::schedule));
    ASSERT_EQ(alertsOf(AlertKind::canaryFailed).size(), 1u);
    clock->advance(1200);
    // Read before the second run starts; the check must carry this very time, which shows that the
    // second run's check was the one recorded.
    const Instant second = clock->now();
    ASSERT_TRUE(runner.run(RunTrigger::schedule));

    const std::optional<CanaryRecord> name = nameCheck("a9");
    ASSERT_TRUE(name);
    // Only the verdict of the first run survives. The detail and the time below are those of the
    // second check, whose empty answer could not overturn the failure.
    EXPECT_EQ(name->passed, std::optional<bool>(false));
    EXPECT_EQ(name->detail, "\u00AB panda \u00BB: absent \u00B7 undecided: the answer was emptied");
    EXPECT_EQ(name->checkedAt, second);
    // Still the alert of the first run; the undecided check neither removes it nor adds another.
    EXPECT_EQ(alertsOf(AlertKind::canaryFailed).size(), 1u);
}

// The own app's name lists nothing, so its check waits for the samples; the sampling then throws.
// The run ends with the error and the check is still told, undecided and without an alert.
TEST_F(MeasurementRun, AHeldCheckIsToldWhenTheSamplingThrows) {
    trackOwn("a9", "panda", "panda");
    search->onSearch("panda", {quorvel::testing::pageResult({})});
    // Counts searches alone, so lookups in between do not shift which call throws. It is shared
    // because the callback holds its own copy of the pointer.
    auto searches = std::make_shared<int>(0);
    search->beforeAnswer([searches](const FakeSearchService::Call& call) {
        // The name check's search answers; the sample's throws.
        if (call.operation == FakeSearchService::Operation::search && ++*searches == 2)
            throw std::runtime_error("the sampling broke");
    });

    // Unlike a failing closing, an error in the sampling ends the run and reaches the caller. The
    // waiting name check must be stored before that, or it would be lost with the run.
    EXPECT_THROW(runner.run(RunTrigger::schedule), std::runtime_error);

    const std::optional<CanaryRecord> name = nameCheck("a9");
    ASSERT_TRUE(name);
    // Empty is a third state beside true and false: the check was made but proves nothing, and
    // therefore raises no alert.
    EXPECT_EQ(name->passed, std::nullopt);
    EXPECT_EQ(name->detail, "\u00AB panda \u00BB: absent \u00B7 undecided: the answer listed nothing");
    EXPECT_TRUE(alertsOf(AlertKind::canaryFailed).empty());
}

}  // namespace MeasurementRunTests
