// The measurement objects a runtime builds on demand: the runner of one measuring run and the agent
// job of one background launch.
#include <functional>
#include <utility>

#include "QuorvelCore/Alerts/AlertChoices.h"
#include "QuorvelCore/Backups/BackupSync.h"
#include "QuorvelCore/Base/Linux.h"
#include "QuorvelCore/Listings/SnapshotCollector.h"
#include "QuorvelCore/Measurement/HealthMarks.h"
#include "QuorvelCore/Measurement/MeasurementRunner.h"
#include "QuorvelCore/Measurement/RunLock.h"
#include "QuorvelCore/Runtime/AgentJob.h"
#include "QuorvelCore/Runtime/Runtime.h"
#include "QuorvelCore/Search/LiveSearchService.h"
#include "QuorvelCore/Web/Sleeper.h"

namespace quorvel {

namespace {
constexpr double sampleSpacing = 1200;
constexpr double retryDelay = 1800;
constexpr int64_t maxBackfillDays = 60;
// The longest wait of a background launch for one more run on the same day.
constexpr double agentMaxWait = 1800;
}  // namespace

MeasurementRunner Runtime::runner() const {
    const std::function<Instant()> clock = [sleeper = sleeper] { return sleeper->now(); };
    auto collector = std::make_shared<SnapshotCollector>(db, fetcher, clock, icons());
    MeasurementRunner::FreeSpace freeSpace = [root = paths.root] { return Linux::freeBytes(root); };
    MeasurementRunner runner(db, search, std::make_shared<RunLock>(paths.lock()), clock, calendar,
                             sampleSpacing, retryDelay, MeasurementRunner::Shuffle{}, std::move(collector),
                             std::move(freeSpace), std::make_shared<PreferencesHealthMarks>());
    runner.maxBackfillDays = maxBackfillDays;

    // The runtime's one backup client: the pages contributed here are the ones the chores send later.
    std::shared_ptr<BackupSync> sync = backupSync();
    runner.takeMissedDays = [sync, db = db, calendar = calendar](const std::vector<Day>& days,
                                                                 const std::vector<TrackingRow>& rows) {
        sync->takeMissed(days, rows, *db, calendar);
    };
    runner.onPage = [sync](const Market& market, const std::string& term, int64_t sample,
                           const SearchPage& page,
                           Instant at) { sync->keep(market, term, sample, page, at); };
    return runner;
}

AgentJob Runtime::agentJob(std::shared_ptr<NotificationSink> sink) const {
    AgentJob job(db, runner(), paths, archive, std::move(sink), sleeper, calendar, agentMaxWait);
    job.chores = [runtime = *this](const Day& day) { runtime.chores(day); };
    job.choices = [] { return AlertChoices::read(PreferencesHealthMarks()); };
    job.mailer =
        AlertMailer::live(transports(AlertEmailClient::requestTimeout, AlertEmailClient::resourceTimeout),
                          [clock = sleeper] { return clock->now(); });
    return job;
}

}  // namespace quorvel
